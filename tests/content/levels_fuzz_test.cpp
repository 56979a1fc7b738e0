// The level loader on damaged copies of the game's own level files: whatever a file holds, the
// loader reports faults as lines that name the level (or world), never throws and never crashes.
// A fixed seed makes every run try the same few thousand files, so a fault found here is found
// again at once.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "content/levels/embedded.h"
#include "content/levels/loader.h"

namespace {

using content::levels::Json;

constexpr std::uint64_t kSeed = 20270103;
constexpr int kCases = 3000;

// Values a damaged file may hold where something else belongs: each kind of JSON value, numbers
// at and past the edges of the number types, and lists and objects of the wrong things.
const std::vector<std::string> kStrangeValues = {
    "null",
    "true",
    "0",
    "-1",
    "2147483648",
    "-9223372036854775809",
    "18446744073709551616",
    "1e308",
    "-1e308",
    "1e-320",
    "3.5",
    "\"\"",
    "\"x\"",
    "\"#zzzzzz\"",
    "[]",
    "[\"a\", 1]",
    "[1, 2]",
    "[1, \"b\", 3]",
    "[[1, 2, 3]]",
    "{}",
    "{\"box\": \"a\"}",
    "{\"name\": 7}",
    "[null, null, null]",
    "[1e308, 1e308, 1e308]",
};

// Every value of a document, by its place in it.
void collect(const Json& j, const Json::json_pointer& at, std::vector<Json::json_pointer>& out) {
    out.push_back(at);
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) collect(*it, at / it.key(), out);
    } else if (j.is_array()) {
        for (std::size_t i = 0; i < j.size(); ++i) collect(j[i], at / i, out);
    }
}

// One damage to the document: a value replaced by a strange one, removed, or doubled.
void damage(Json& doc, std::mt19937_64& random) {
    std::vector<Json::json_pointer> places;
    collect(doc, Json::json_pointer(), places);
    const auto& at = places[random() % places.size()];
    const int how = static_cast<int>(random() % 4);
    if (how <= 1 || at.empty()) {
        doc[at] = Json::parse(kStrangeValues[random() % kStrangeValues.size()]);
        return;
    }
    Json& parent = doc[at.parent_pointer()];
    if (how == 2) {
        if (parent.is_object())
            parent.erase(at.back());
        else
            parent.erase(static_cast<std::size_t>(std::stoul(at.back())));
    } else if (parent.is_array()) {
        parent.push_back(doc[at]);
    } else {
        parent[at.back() + "x"] = doc[at];
    }
}

// Damage to the text itself: a number past a double, a byte changed, the end cut off.
void damage_text(std::string& text, std::mt19937_64& random) {
    const int how = static_cast<int>(random() % 3);
    if (how == 0) {
        const std::size_t digit = text.find_first_of("0123456789", random() % text.size());
        if (digit != std::string::npos) text.insert(digit, random() % 2 ? "1e999, " : "-1e999");
    } else if (how == 1) {
        text[random() % text.size()] = static_cast<char>(random() % 256);
    } else {
        text.resize(random() % text.size());
    }
}

// A fault line starts with the level, the world or the file it is about.
bool names_a_level_or_file(const std::string& line, const std::string& file) {
    for (const char* label :
         {"career level ", "parking level ", "free mode: ", "city: ", "parking ground: ",
          "traffic: ", "CityEnvironment: ", "ParkingEnvironment: ", "WaypointsForRam: "})
        if (line.rfind(label, 0) == 0) return true;
    return line.rfind(file + ": ", 0) == 0;
}

TEST(LevelLoaderFuzz, DamagedGameFilesGiveFaultLinesNamingTheLevel) {
    const auto& files = content::levels::embedded_files();
    std::vector<Json> documents;
    for (const auto& f : files) documents.push_back(Json::parse(f.text));

    std::mt19937_64 random(kSeed);
    int rejected = 0;
    for (int n = 0; n < kCases; ++n) {
        const std::size_t pick = random() % files.size();
        const std::string file(files[pick].name);
        Json doc = documents[pick];
        const int damages = 1 + static_cast<int>(random() % 3);
        for (int d = 0; d < damages; ++d) damage(doc, random);
        std::string text = doc.dump();
        if (random() % 5 == 0) damage_text(text, random);

        content::levels::Catalogue c;
        try {
            c = content::levels::read_catalogue({{file, text}});
        } catch (const std::exception& e) {
            ADD_FAILURE() << "case " << n << " (" << file << ") threw: " << e.what() << "\n"
                          << text.substr(0, 2000);
            continue;
        }
        for (const auto& line : c.faults.lines) {
            if (!names_a_level_or_file(line, file))
                ADD_FAILURE() << "case " << n << " (" << file << "): " << line;
        }
        if (!c.faults.empty()) ++rejected;
    }
    // Most damage is noticed; a fuzzer that found nothing to reject would be testing nothing.
    EXPECT_GT(rejected, kCases / 2);
}

}  // namespace
