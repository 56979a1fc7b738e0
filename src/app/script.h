#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The headless script language: one command per line, blank lines and "#" comments ignored,
// strings in double quotes with \n, \" and \\ escapes.
namespace automation {

struct Token {
    std::string text;
    bool quoted = false;
};

struct Line {
    int number = 0;
    std::vector<Token> tokens;
    std::string source;
};

struct ParseError {
    int line = 0;
    std::string message;
};

// Splits one line into tokens; an error message for an unterminated string or a bad escape.
std::optional<std::string> tokenize(std::string_view text, std::vector<Token>& out);

// Every non-empty, non-comment line of a script, tokenized.
struct Script {
    std::vector<Line> lines;
    std::optional<ParseError> error;
};
Script split_script(std::string_view text);

// Number parsing that rejects trailing junk ("3x"), for arguments.
std::optional<double> parse_number(const std::string& s);
std::optional<int> parse_int(const std::string& s);

}  // namespace automation
