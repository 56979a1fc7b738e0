/*
 * Checks script arguments one token at a time and gives back either nothing or a message saying
 * what is wrong. Real numbers share one path that refuses quotes, parses the text and compares it
 * with the bounds of the kind; whole numbers and words have paths of their own. The two functions
 * that read a value out of a token report no error, so they are for tokens that have already
 * passed a check.
 */
#include "app/arguments.h"

#include <charconv>
#include <limits>
#include <sstream>

namespace automation {

namespace {

std::string shown(const Token& t) {
    return t.quoted ? "\"" + t.text + "\"" : t.text;
}

std::string format(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

// The number of a bare token, or what is wrong with it.
ArgError bare_number(const Token& t, double& value) {
    if (t.quoted) return shown(t) + " is quoted: a number is written without quotes";
    auto v = parse_number(t.text);
    if (!v) return "\"" + t.text + "\" is not a number";
    value = *v;
    return std::nullopt;
}

ArgError in_range(const Token& t, double min, double max, const std::string& what) {
    double v = 0;
    if (auto e = bare_number(t, v)) return e;
    if (v < min || v > max)
        return t.text + " is out of range: " + what + " are " + format(min) + " to " + format(max);
    return std::nullopt;
}

}  // namespace

ArgError check_seconds(const Token& t, bool positive) {
    if (auto e = in_range(t, 0, kMaxSeconds, "seconds")) return e;
    // After the range check 0 is the only value left to refuse, and number_of is sure to have a
    // number to read.
    if (positive && number_of(t) <= 0) return t.text + " is not a positive number of seconds";
    return std::nullopt;
}

ArgError check_frames(const Token& t) {
    return check_whole(t, 0, kMaxFrames, "a frame count");
}

ArgError check_coordinate(const Token& t) {
    return in_range(t, 0, kMaxCoordinate, "screen coordinates");
}

ArgError check_whole(const Token& t, long long min, long long max, const std::string& what) {
    if (t.quoted) return shown(t) + " is quoted: a number is written without quotes";
    long long v = 0;
    auto [ptr, ec] = std::from_chars(t.text.data(), t.text.data() + t.text.size(), v);
    // from_chars stops at the first character it can't use, and the range is tested before
    // leftovers are: with a maximum of 10, 99x is reported as out of range and 5x as not whole.
    if (ec == std::errc::result_out_of_range || (ec == std::errc() && (v < min || v > max)))
        return t.text + " is out of range: " + what + " is " + std::to_string(min) + " to " +
               std::to_string(max);
    if (ec != std::errc() || ptr != t.text.data() + t.text.size())
        return "\"" + t.text + "\" is not a whole number (" + what + ")";
    return std::nullopt;
}

ArgError check_float(const Token& t) {
    // The lower bound is max() negated, because min() of a float is its smallest positive normal
    // value.
    constexpr double kLargest = std::numeric_limits<float>::max();
    return in_range(t, -kLargest, kLargest, "floats");
}

ArgError check_measure(const Token& t, bool non_negative) {
    return in_range(t, non_negative ? 0 : -kMaxMeasure, kMaxMeasure, "values");
}

ArgError check_keyword(const Token& t, std::initializer_list<const char*> words) {
    std::string list;
    bool found = false;
    for (const char* w : words) {
        found = found || t.text == w;
        list += (list.empty() ? "" : ", ") + std::string(w);
    }
    if (found && !t.quoted) return std::nullopt;
    if (found) return shown(t) + " is quoted: a keyword is written without quotes";
    return "\"" + t.text + "\" is not one of " + list;
}

ArgError check_key_name(const Token& t) {
    if (t.quoted) return shown(t) + " is quoted: a key name is written without quotes";
    // A name that isn't exactly one character long becomes '\0', which lies in neither range
    // below, so it goes on to the list of words.
    const char c = t.text.size() == 1 ? t.text[0] : '\0';
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return std::nullopt;
    if (auto e = check_keyword(t, {"up", "down", "left", "right", "space", "escape", "return",
                                   "backspace", "tab", "shift", "comma", "period"}))
        return "unknown key: " + *e + ", a letter or a digit";
    return std::nullopt;
}

double number_of(const Token& t) {
    return *parse_number(t.text);
}

long long whole_of(const Token& t) {
    long long v = 0;
    std::from_chars(t.text.data(), t.text.data() + t.text.size(), v);
    return v;
}

}  // namespace automation
