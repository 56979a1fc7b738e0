// Finding and opening the player's store: where it lives, and what happens to a file that is
// not a store or a directory that cannot be written.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/store/memory_preference_store.h"
#include "platform/store/open_preference_store.h"
#include "platform/store/sqlite_preference_store.h"
#include "temp_dir.h"

namespace {

using engine::StoreOptions;

// The returned closure owns its copy of the map, so it can outlive the caller's. A name that is
// not in the map gives nullopt, while a name mapped to "" gives an empty string; the table below
// needs both, since unset and empty are separate inputs there.
engine::EnvironmentLookup environment(std::map<std::string, std::string> values) {
    return [values = std::move(values)](const char* name) -> std::optional<std::string> {
        const auto it = values.find(name);
        if (it == values.end()) return std::nullopt;
        return it->second;
    };
}

// Each row leaves lower-ranked sources set where it can, so a wrong order shows as a wrong path.
// The option and ZEPHYRAN_DATA_DIR are used as given, while the other two get a suffix: "/xdg"
// becomes "/xdg/zephyran" and "/home/p" becomes "/home/p/.local/share/zephyran". With no source at
// all the result is nullopt.
TEST(DataDirectory, FollowsOptionThenEnvironmentThenXdgThenHome) {
    const struct {
        std::optional<std::string> option;
        std::map<std::string, std::string> env;
        std::optional<std::string> expected;
    } cases[] = {
        {"/opt/saves", {{"ZEPHYRAN_DATA_DIR", "/env"}, {"XDG_DATA_HOME", "/xdg"}}, "/opt/saves"},
        {std::nullopt, {{"ZEPHYRAN_DATA_DIR", "/env"}, {"XDG_DATA_HOME", "/xdg"}}, "/env"},
        {std::nullopt, {{"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/p"}}, "/xdg/zephyran"},
        {std::nullopt, {{"HOME", "/home/p"}}, "/home/p/.local/share/zephyran"},
        // Empty values count as unset; a relative XDG_DATA_HOME is ignored, as the XDG rules say.
        {"",
         {{"ZEPHYRAN_DATA_DIR", ""}, {"XDG_DATA_HOME", ""}, {"HOME", "/h"}},
         "/h/.local/share/zephyran"},
        {std::nullopt,
         {{"XDG_DATA_HOME", "relative/dir"}, {"HOME", "/h"}},
         "/h/.local/share/zephyran"},
        {std::nullopt, {}, std::nullopt},
    };
    for (const auto& c : cases) {
        StoreOptions options;
        // Assigned only when the row has an option, so nullopt tests the default-constructed field
        // and "" tests an explicitly empty path.
        if (c.option) options.data_dir = *c.option;
        const auto found = engine::resolve_data_dir(options, environment(c.env));
        EXPECT_EQ(found ? std::optional<std::string>(found->string()) : std::nullopt, c.expected)
            << "option " << c.option.value_or("(none)");
    }
}

// Splits at newlines so that tests can count messages. Empty output gives no lines, and a trailing
// newline adds none: "a\nb\n" gives two.
std::vector<std::string> lines_of(const std::ostringstream& stream) {
    std::vector<std::string> lines;
    std::istringstream in(stream.str());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class OpenStoreTest : public testing::Test {
  protected:
    // Members are initialised in declaration order, so the temporary directory has to stay ahead
    // of the two paths built from it.
    TempDir dir;
    std::filesystem::path data = dir.path() / "data" / "zephyran";
    std::filesystem::path file = data / "prefs.sqlite3";
    std::ostringstream diagnostics;

    // The empty environment keeps the variables of the machine running the tests from choosing the
    // directory. The caller owns the store, so in a call such as open()->set_int(...) the store is
    // destroyed at the end of that statement.
    std::unique_ptr<engine::PreferenceStore> open(bool fresh = false) {
        StoreOptions options;
        options.data_dir = data;
        options.fresh = fresh;
        return engine::open_preference_store(options, diagnostics, environment({}));
    }

    // Lists the stores set aside as corrupt, one entry per store. The data directory must exist,
    // because this directory_iterator constructor throws otherwise.
    std::vector<std::filesystem::path> moved_aside() const {
        std::vector<std::filesystem::path> found;
        for (const auto& entry : std::filesystem::directory_iterator(data)) {
            const std::string name = entry.path().filename().string();
            // SQLite's side files share the prefix of the database they belong to, so
            // "prefs.sqlite3.corrupt-1-wal" would otherwise count as a second store.
            if (name.starts_with("prefs.sqlite3.corrupt-") && !name.ends_with("-wal") &&
                !name.ends_with("-shm") && !name.ends_with("-journal")) {
                found.push_back(entry.path());
            }
        }
        // Directory iteration has no specified order; sorting by path makes the result repeatable.
        std::sort(found.begin(), found.end());
        return found;
    }
};

TEST_F(OpenStoreTest, CreatesTheDirectoryAndKeepsValuesBetweenRuns) {
    // Two separate stores are used here and in the next statement, so the 20 can only come back
    // through the file.
    open()->set_int("Cash", 20);
    EXPECT_EQ(open()->get_int("Cash"), 20);
    EXPECT_TRUE(std::filesystem::is_regular_file(file));
    EXPECT_EQ(diagnostics.str(), "");
    struct stat info {};
    ASSERT_EQ(::stat(data.c_str(), &info), 0);
    // The mask drops the file-type bits and leaves the permissions: full access for the owner,
    // none for group and others.
    EXPECT_EQ(info.st_mode & 0777, 0700u);  // the player's own
}

// Appends to the file name itself, where operator/ would make a child path: "prefs.sqlite3"
// becomes "prefs.sqlite3.before-fresh". The path is taken by value, so the caller's stays
// unchanged.
std::filesystem::path with_suffix(std::filesystem::path p, const char* suffix) {
    p += suffix;
    return p;
}

// Two fresh starts in a row: the first sets aside the store holding 20, the second the store
// holding 5, which takes over the same ".before-fresh" name.
TEST_F(OpenStoreTest, FreshStartsWithAnEmptyStoreAndKeepsTheOldOneAside) {
    open()->set_int("Cash", 20);
    auto store = open(/*fresh=*/true);
    EXPECT_FALSE(store->has_key("Cash"));
    EXPECT_EQ(diagnostics.str(), "");
    store->set_int("Cash", 5);
    // Closes the new store, so the 5 is on disk and the file is no longer in use when the second
    // fresh start moves it.
    store.reset();
    auto kept = engine::SqlitePreferenceStore::open(with_suffix(file, ".before-fresh"), nullptr);
    ASSERT_TRUE(kept.store);
    EXPECT_EQ(kept.store->get_int("Cash"), 20);
    // The kept store is closed as well, because the next fresh start replaces the file under that
    // name.
    kept.store.reset();
    EXPECT_FALSE(open(/*fresh=*/true)->has_key("Cash"));
    auto latest = engine::SqlitePreferenceStore::open(with_suffix(file, ".before-fresh"), nullptr);
    EXPECT_EQ(latest.store->get_int("Cash"), 5) << "only the store just replaced is kept";
}

// Writes a store with many keys, then damages one of its pages the way a bad disk would.
std::string damaged_store(const std::filesystem::path& file) {
    {
        auto opened = engine::SqlitePreferenceStore::open(file, nullptr);
        // The values alone come to 2000 * 50 = 100000 bytes, well past the four 4096-byte pages
        // that the damage and the truncated case rely on.
        for (int i = 0; i < 2000; ++i) {
            opened.store->set_string("key" + std::to_string(i), std::string(50, 'v'));
        }
    }  // the last close folds the log into the file
    std::string bytes = read_file(file);
    const std::size_t page = 4096;
    EXPECT_GT(bytes.size(), 4 * page);
    // Overwrites bytes 8292 to 12287, in the third page. The first two pages, SQLite's file header
    // among them, stay intact, so the file still starts like a database and the damage lies deeper
    // in.
    for (std::size_t i = 2 * page + 100; i < 3 * page; ++i) bytes[i] = static_cast<char>(i * 7);
    return bytes;
}

// Builds a valid SQLite database from the given SQL and returns its bytes. The connection is
// closed before the file is read, so that the bytes are those of a finished database.
std::string foreign_database(const std::filesystem::path& scratch, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open(scratch.c_str(), &db);
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return read_file(scratch);
}

TEST_F(OpenStoreTest, AFileThatIsNotAStoreIsMovedAsideWhole) {
    std::filesystem::create_directories(data);
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"text", "Cash=500\nTruck=3\n"},
        {"damaged store", damaged_store(dir.path() / "damaged.sqlite3")},
        {"truncated store", damaged_store(dir.path() / "cut.sqlite3").substr(0, 3 * 4096)},
        {"another program's database", foreign_database(dir.path() / "other.db",
                                                        "CREATE TABLE scores (name, points);"
                                                        "INSERT INTO scores VALUES ('x', 1);")},
        {"a prefs table of another layout",
         foreign_database(dir.path() / "layout.db",
                          "CREATE TABLE prefs (key, value);"
                          "INSERT INTO prefs VALUES ('Cash', 9);")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts without leftovers, so the count of one below belongs to this case
        // alone. moved_aside() returns a finished list, so removing files does not disturb a
        // running directory iteration.
        for (const auto& aside : moved_aside()) std::filesystem::remove(aside);
        std::filesystem::remove(file);
        write_file(file, c.bytes);
        diagnostics.str("");

        auto store = open();
        const std::vector<std::string> lines = lines_of(diagnostics);
        // Fatal on mismatch, because lines[0] is read next.
        ASSERT_EQ(lines.size(), 1u) << diagnostics.str();
        EXPECT_NE(lines[0].find("moved to"), std::string::npos) << lines[0];
        const auto aside = moved_aside();
        ASSERT_EQ(aside.size(), 1u);
        // Compared byte for byte: the file has to be moved as it was, without repair or rewriting.
        EXPECT_EQ(read_file(aside[0]), c.bytes);

        EXPECT_FALSE(store->has_key("Cash"));
        store->set_int("Cash", 7);
        // Cleared so that the check after the reopening sees only what that second opening
        // reports.
        diagnostics.str("");
        EXPECT_EQ(open()->get_int("Cash"), 7);  // a real store again, kept in the file
        EXPECT_EQ(diagnostics.str(), "");
    }
}

TEST_F(OpenStoreTest, SomethingThatIsNotAFileIsMovedAsideWithItsContents) {
    // Creates a directory at the very path where the store file belongs.
    std::filesystem::create_directories(file);
    write_file(file / "note.txt", "the player's own");
    {
        auto store = open();
        const std::vector<std::string> lines = lines_of(diagnostics);
        ASSERT_EQ(lines.size(), 1u) << diagnostics.str();
        EXPECT_NE(lines[0].find("it is a directory"), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find("moved to"), std::string::npos) << lines[0];
        // Written inside the block so that the store is closed before the reopening below looks
        // for the 7.
        store->set_int("Cash", 7);
    }
    const auto aside = moved_aside();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(read_file(aside[0] / "note.txt"), "the player's own") << "never deleted";
    diagnostics.str("");
    EXPECT_EQ(open()->get_int("Cash"), 7) << "the fresh store keeps what is written";
    EXPECT_EQ(diagnostics.str(), "");

    // A pipe would block or fail every start the same way.
    std::filesystem::remove(file);
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    auto store = open();
    EXPECT_NE(diagnostics.str().find("it is not a regular file"), std::string::npos)
        << diagnostics.str();
    // The directory from the first half and the pipe: the second move must not displace the first.
    EXPECT_EQ(moved_aside().size(), 2u);
    EXPECT_TRUE(std::filesystem::is_regular_file(file));
}

TEST_F(OpenStoreTest, AnEarlierMovedAsideFileIsNeverReplaced) {
    std::filesystem::create_directories(data);
    write_file(file, "first damaged file");
    open();
    // The previous open() left a fresh store at this path; writing over it makes the file
    // unreadable as a store for a second time.
    write_file(file, "second damaged file");
    // "-wal" is the suffix SQLite gives a database's write-ahead log.
    write_file(std::filesystem::path(file) += "-wal", "its log");
    open();

    const auto aside = moved_aside();
    ASSERT_EQ(aside.size(), 2u);
    // Compared as a set, since the order of the names need not be the order in which the files
    // were moved.
    std::set<std::string> contents = {read_file(aside[0]), read_file(aside[1])};
    EXPECT_EQ(contents, (std::set<std::string>{"first damaged file", "second damaged file"}));
    // The log went with the file it belongs to, so the fresh store cannot replay it.
    const auto second = read_file(aside[0]) == "second damaged file" ? aside[0] : aside[1];
    EXPECT_EQ(read_file(std::filesystem::path(second) += "-wal"), "its log");
}

TEST_F(OpenStoreTest, ADataDirectoryThatCannotBeMadeGivesAStoreInMemory) {
    // A regular file in the parent's place blocks creating the directory even for root, so this
    // test needs no check for permissions.
    write_file(dir.path() / "data", "a regular file where the directory should be");
    auto store = open();
    const std::vector<std::string> lines = lines_of(diagnostics);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(data.string()), std::string::npos) << lines[0];
    // The cast tells the in-memory store from the SQLite one, as both come back through the same
    // interface.
    EXPECT_NE(dynamic_cast<engine::MemoryPreferenceStore*>(store.get()), nullptr);
    store->set_int("Cash", 10);  // the game still runs
    EXPECT_EQ(store->get_int("Cash"), 10);
    EXPECT_EQ(read_file(dir.path() / "data"), "a regular file where the directory should be");
}

// Root writes through permission bits; these cases only mean something for a normal user.
bool permissions_bind(const std::filesystem::path& directory) {
    const std::filesystem::path probe = directory / "probe";
    // Opening for writing creates the file if it can, so success means the permission bits did not
    // hold. The probe is removed again to leave the directory as it was.
    if (FILE* f = std::fopen(probe.c_str(), "w")) {
        std::fclose(f);
        std::filesystem::remove(probe);
        return false;
    }
    return true;
}

TEST_F(OpenStoreTest, AReadOnlyDataDirectoryGivesAStoreInMemory) {
    open()->set_int("Cash", 40);
    const std::string before = read_file(file);
    // Read and search permission remain, so the existing file can still be reached, but no file
    // can be created beside it.
    std::filesystem::permissions(
        data, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    if (!permissions_bind(data)) GTEST_SKIP() << "running as a user that ignores permissions";

    auto store = open();
    ASSERT_EQ(lines_of(diagnostics).size(), 1u) << diagnostics.str();
    EXPECT_NE(dynamic_cast<engine::MemoryPreferenceStore*>(store.get()), nullptr);
    store->set_int("Cash", 10);
    EXPECT_EQ(store->get_int("Cash"), 10);
    EXPECT_EQ(read_file(file), before);
}

// The directory stays writable here, so the file could be renamed; the empty moved_aside() shows
// that a store which is merely read-only is not treated as a corrupt one.
TEST_F(OpenStoreTest, AReadOnlyStoreFileIsLeftAsItIs) {
    open()->set_int("Cash", 40);
    std::filesystem::permissions(file, std::filesystem::perms::owner_read);
    if (::access(file.c_str(), W_OK) == 0) {
        GTEST_SKIP() << "running as a user that ignores permissions";
    }
    const std::string before = read_file(file);

    auto store = open();
    ASSERT_EQ(lines_of(diagnostics).size(), 1u) << diagnostics.str();
    EXPECT_NE(dynamic_cast<engine::MemoryPreferenceStore*>(store.get()), nullptr);
    EXPECT_TRUE(moved_aside().empty());
    EXPECT_EQ(read_file(file), before);
}

// A store that cannot be written this run (a read-only mount, a full disk) but can be read: the
// game shows the saved progress, runs on a copy in memory, and says this run will not be kept;
// the file stays as it was. A read-only mount cannot be made here, so the data directory's answer
// stands in for it.
TEST_F(OpenStoreTest, AStoreThatCannotBeWrittenStillShowsTheSavedProgress) {
    const struct {
        const char* name;
        const char* reason;
    } cases[] = {{"read-only mount", "Read-only file system"},
                 {"full disk", "No space left on device"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each reason from a newly created store, so the values checked are those written
        // in this pass.
        std::filesystem::remove_all(data);
        diagnostics.str("");
        {
            auto store = open();
            store->set_int("Cash", 1500);
            store->set_int("Level", 7);
            store->set_float("sound", 0.0f);
            store->set_string("PlayerData", "AAEAAAD/////AQAAAAAAAAAPAQAAAAQAAAABAQAAAAs=");
        }
        // Read after the block has closed the store, so that it is the settled file that is
        // compared later.
        const std::string before = read_file(file);

        StoreOptions options;
        options.data_dir = data;
        // Stands in for the check on the directory: a returned text means it cannot be written and
        // gives the reason, which must then appear in the message. It captures by reference, so it
        // must not outlive this pass of the loop.
        options.cannot_write = [&](const std::filesystem::path& d) -> std::optional<std::string> {
            EXPECT_EQ(d, data);
            return std::string(c.reason);
        };
        auto store = engine::open_preference_store(options, diagnostics, environment({}));
        EXPECT_EQ(store->get_int("Cash"), 1500);
        EXPECT_EQ(store->get_int("Level"), 7);
        // The stored value is zero, so it is the key's presence that is checked.
        EXPECT_TRUE(store->has_key("sound"));
        EXPECT_EQ(store->get_string("PlayerData"), "AAEAAAD/////AQAAAAAAAAAPAQAAAAQAAAABAQAAAAs=");
        const std::vector<std::string> lines = lines_of(diagnostics);
        ASSERT_EQ(lines.size(), 1u) << diagnostics.str();
        EXPECT_NE(lines[0].find(c.reason), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find("will not be kept"), std::string::npos) << lines[0];

        store->set_int("Cash", 10);  // the game still runs
        EXPECT_EQ(store->get_int("Cash"), 10);
        // Destroyed before the file is compared, so that a write made on closing would be noticed
        // too.
        store.reset();
        EXPECT_EQ(read_file(file), before);
        EXPECT_TRUE(moved_aside().empty());
        // This opening does not set cannot_write, so it reads the file itself: 1500, not the 10
        // written to the copy in memory.
        EXPECT_EQ(open()->get_int("Cash"), 1500) << "nothing of that run was kept";
    }
}

// With nothing saved yet, a store that cannot be written is a fresh one in memory.
TEST_F(OpenStoreTest, AStoreThatCannotBeWrittenAndHoldsNothingStartsFresh) {
    StoreOptions options;
    options.data_dir = data;
    options.cannot_write = [](const std::filesystem::path&) -> std::optional<std::string> {
        return std::string("Read-only file system");
    };
    auto store = engine::open_preference_store(options, diagnostics, environment({}));
    EXPECT_FALSE(store->has_key("Cash"));
    ASSERT_EQ(lines_of(diagnostics).size(), 1u) << diagnostics.str();
    // The wording differs from the "will not be kept" expected when saved progress was loaded, so
    // the two situations can be told apart.
    EXPECT_NE(diagnostics.str().find("will not be saved"), std::string::npos);
    // Nothing may be created on disk, not even an empty store.
    EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace
