#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

// The developer log: plain lines, no levels, no file. The journal interleaves it with what the
// outside services were asked (ads, analytics, links), for `print log` and bug reports.
class Log {
  public:
    void write(std::string line);
    // A service request: kind is "ad", "event", "share", "url", "device"...
    void note(const std::string& kind, const std::string& text);

    const std::vector<std::string>& lines() const { return lines_; }
    const std::vector<std::string>& journal() const { return journal_; }
    bool has_line(const std::string& line) const;

    // Called with every journal entry as it is written (the runner's --verbose echo).
    std::function<void(const std::string&)> echo;

  private:
    std::vector<std::string> lines_;
    std::vector<std::string> journal_;
};

}  // namespace engine
