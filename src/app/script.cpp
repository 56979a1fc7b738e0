/*
 * Turns script text into numbered lines of tokens, and argument strings into numbers. split_script
 * cuts the text at newlines, drops blank and comment lines, passes the rest to tokenize and stops
 * at the first error, which it stores with its line number. Lines read before that error stay in
 * the result, so a caller has to look at the error before using them.
 */
#include "app/script.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace automation {

// Appends to out without clearing it, and after an error the tokens read before the bad spot are
// still there. A newline is not a blank here, so the caller cuts lines first.
std::optional<std::string> tokenize(std::string_view text, std::vector<Token>& out) {
    std::size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        Token t;
        if (c == '"') {
            // Set before any text is read, so "" still yields a token, empty but marked as quoted.
            t.quoted = true;
            ++i;
            bool closed = false;
            while (i < text.size()) {
                char d = text[i++];
                if (d == '"') {
                    closed = true;
                    break;
                }
                if (d != '\\') {
                    t.text += d;
                    continue;
                }
                if (i >= text.size()) return "a backslash ends the line inside a string";
                char e = text[i++];
                if (e == 'n')
                    t.text += '\n';
                else if (e == '"')
                    t.text += '"';
                else if (e == '\\')
                    t.text += '\\';
                else
                    return std::string("unknown escape \\") + e + " in a string";
            }
            if (!closed) return "a string is not closed with \"";
            if (i < text.size() && text[i] != ' ' && text[i] != '\t' && text[i] != '\r')
                return "a string must be followed by a blank";
        } else {
            while (i < text.size() && text[i] != ' ' && text[i] != '\t' && text[i] != '\r') {
                if (text[i] == '"') return "a quote in the middle of a word";
                t.text += text[i++];
            }
        }
        out.push_back(std::move(t));
    }
    return std::nullopt;
}

Script split_script(std::string_view text) {
    Script script;
    int number = 0;
    std::size_t pos = 0;
    // With <= a text ending in a newline gets one last pass over an empty line, and an empty text
    // gets one pass; both count as blank lines.
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view raw = text.substr(pos, end - pos);
        pos = end + 1;
        // Counted before blank and comment lines are skipped, so numbers match the script's own
        // lines, from 1.
        ++number;
        std::size_t first = raw.find_first_not_of(" \t\r");
        if (first == std::string_view::npos || raw[first] == '#') {
            if (end == text.size()) break;
            continue;
        }
        Line line;
        line.number = number;
        line.source = std::string(raw);
        if (auto err = tokenize(raw, line.tokens)) {
            script.error = ParseError{number, *err};
            return script;
        }
        script.lines.push_back(std::move(line));
        if (end == text.size()) break;
    }
    return script;
}

std::optional<double> parse_number(const std::string& s) {
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
    // The web compiler's C++ library reads no floating point with from_chars: strtod, held to
    // the same form (no leading blank or "+", no hexadecimal, nothing left over, nothing out of
    // range).
    if (s.empty() ||
        !(std::isdigit(static_cast<unsigned char>(s[0])) || s[0] == '-' || s[0] == '.'))
        return std::nullopt;
    if (s.find_first_of("xX") != std::string::npos) return std::nullopt;
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(s.c_str(), &end);
    if (end != s.c_str() + s.size() || errno == ERANGE || !std::isfinite(v)) return std::nullopt;
    return v;
#else
    double v = 0;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars also reads "inf" and "nan", which isfinite turns away; for "3x" it stops at the
    // x, short of the end.
    if (ec != std::errc() || ptr != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
#endif
}

std::optional<int> parse_int(const std::string& s) {
    int v = 0;
    // Base 10 with an optional minus: "-5" gives -5, while "+5", "3.5" and values too large for
    // int give nothing.
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || ptr != s.data() + s.size()) return std::nullopt;
    return v;
}

}  // namespace automation
