/*
 * Records log lines in both lists and service notes in the journal alone, echoing each journal
 * entry when a callback is set.
 */
#include "platform/core/log.h"

#include <algorithm>

namespace engine {

void Log::write(std::string line) {
    // Copied first, because `line` is moved from below.
    journal_.push_back("log: " + line);
    if (echo) echo(journal_.back());
    lines_.push_back(std::move(line));
}

void Log::note(const std::string& kind, const std::string& text) {
    journal_.push_back(kind + ": " + text);
    if (echo) echo(journal_.back());
}

bool Log::has_line(const std::string& line) const {
    return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
}

}  // namespace engine
