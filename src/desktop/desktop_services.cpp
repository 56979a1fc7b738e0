/*
 * Connects the engine's analytics, device and share services to a POSIX desktop, with a separate
 * path for opening links in the web page. On the desktop an address is checked, then handed to a
 * child process whose exit status is looked at only when reap is called, so a failure can surface
 * well after open has returned true. The device and share services hold a LinkOpener by reference,
 * so it must outlive them, and both fall back to the clipboard and a notice. Settings parsing and
 * the render presets stand apart and share no state with the rest.
 */
#include "desktop/desktop_services.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iostream>
#include <sstream>

#include "platform/core/engine.h"

// POSIX leaves this declaration to the program; it is passed to the spawn so the child gets the
// same environment.
extern char** environ;

namespace desktop {

namespace {
// Without an engine the note is dropped, so callers need not check for one.
void journal(const std::string& kind, const std::string& text) {
    if (engine::Engine::exists()) engine::Engine::current().log().note(kind, text);
}

std::string json_string(const std::string& s) {
    std::string out = "\"";
    for (unsigned char c : s) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out + "\"";
}

std::string utc_now() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}

// The carriage return is in the set so that files with CRLF line ends parse the same; the line
// feed is already gone after getline. A string of blanks gives an empty one.
std::string trim(const std::string& s) {
    auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    auto e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}
}  // namespace

std::string analytics_line(const std::string& event, const std::string& utc_time) {
    return "{\"time\": " + json_string(utc_time) + ", \"event\": " + json_string(event) + "}\n";
}

void FileAnalytics::log_event(const std::string& name) {
    journal("event", name);
    // The journal has the event by now, so having no file loses only the JSON line.
    if (!file_) return;
    std::string line = analytics_line(name, utc_now());
    int fd = ::open(file_->c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    bool ok = fd >= 0 && ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    // Saved before close, which may overwrite errno.
    int saved = errno;
    if (fd >= 0) ::close(fd);
    // One message per object; later events still try the file, but quietly.
    if (!ok && !warned_) {
        warned_ = true;
        std::cerr << "zephyran: cannot write analytics to " << file_->string() << ": "
                  << std::strerror(saved) << "\n";
    }
}

std::string percent_encode(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                          (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // The high four bits give the first digit and the low four the second: a space (0x20)
            // becomes %20, and é, two bytes in UTF-8, becomes %C3%A9.
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string mailto_link(const std::string& subject, const std::string& text) {
    std::string line = subject;
    while (!line.empty() && (line.back() == ' ' || line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    return "mailto:?subject=" + percent_encode(line) + "&body=" + percent_encode(text);
}

bool openable_url(const std::string& url) {
    bool scheme = url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0 ||
                  url.rfind("mailto:", 0) == 0;
    if (!scheme) return false;
    for (unsigned char c : url)
        if (c < 0x20 || c == 0x7f) return false;
    return true;
}

#ifdef __EMSCRIPTEN__
// In the web page an address opens in a new tab, cut off from the game's page.
EM_JS(int, open_in_new_tab, (const char* url), {
    const tab = window.open(UTF8ToString(url), "_blank", "noopener,noreferrer");
    return tab ? 1 : 0;
});
#endif

LinkOpener::~LinkOpener() {
    // Whoever asked to hear of a failure may be gone by now.
    for (auto& c : children_) c.failed = nullptr;
    reap();
}

// When this returns false, `failed` has not been stored and will not run, so the caller must
// handle that case itself.
bool LinkOpener::open(const std::string& url, Failed failed) {
    if (!openable_url(url)) {
        std::cerr << "zephyran: not opening \"" << url
                  << "\": only http, https and mailto addresses\n";
        return false;
    }
#ifdef __EMSCRIPTEN__
    // "noopener" tabs give no handle back, so a blocked one cannot be told from an opened one.
    open_in_new_tab(url.c_str());
    (void)failed;
    return true;
#else
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child finds end of file on its input instead of sharing this program's terminal input.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // argv takes writable char pointers, so both strings are copied into locals that live until
    // the spawn has returned.
    std::string prog = program;
    std::string arg = url;
    char* argv[] = {prog.data(), arg.data(), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, prog.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // The spawn reports its error as the return value, not through errno.
    if (rc != 0) {
        std::cerr << "zephyran: cannot start " << program << " to open " << url << ": "
                  << std::strerror(rc) << "\n";
        return false;
    }
    children_.push_back({pid, std::move(failed)});
    return true;
#endif
}

// Needs calling now and then while busy() is true: until then an ended child stays a zombie and
// its failure is not reported.
void LinkOpener::reap() {
    std::vector<Failed> failures;
    for (auto it = children_.begin(); it != children_.end();) {
        int status = 0;
        pid_t r = ::waitpid(it->pid, &status, WNOHANG);
        // waitpid gives 0 while the child still runs, and the entry stays for the next call.
        // ECHILD means the status can no longer be had; the entry is dropped and counts as a
        // failure, since success cannot be shown.
        if (r == it->pid || (r < 0 && errno == ECHILD)) {
            bool ok = r == it->pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
            if (!ok && it->failed) failures.push_back(std::move(it->failed));
            it = children_.erase(it);
        } else {
            ++it;
        }
    }
    // Run after the loop because a callback may call open, which adds to children_ and would
    // invalidate the iterator.
    for (auto& f : failures) f();
}

void DesktopDevice::open_url(const std::string& url) {
    journal("url", url);
    if (!openable_url(url)) {
        links_.open(url);  // says why on stderr; such an address is not offered to copy either
        return;
    }
    // Holds copies, not `this`, because it may run from a later reap, after this call has ended.
    auto not_opened = [clipboard = clipboard_, notice = notice_, url] {
        if (clipboard) clipboard(url);
        if (notice) notice(kNoBrowserNotice);
    };
    // A failed start and an unsuccessful exit lead to the same fallback, and one call can meet
    // only one of them.
    if (!links_.open(url, not_opened)) not_opened();
}

void DesktopDevice::quit() {
    journal("device", "quit");
    if (engine::Engine::exists()) engine::Engine::current().request_quit();
}

void DesktopDevice::set_quality_level(int level) {
    quality_ = level;
    journal("device", "quality " + std::to_string(level));
}

// A desktop has no vibration motor; the request is kept in the journal only.
void DesktopDevice::vibrate() {
    journal("device", "vibrate");
}

void DesktopDevice::rumble(engine::Rumble kind) {
    journal("device", std::string("rumble ") + engine::rumble_name(kind));
    if (rumble_) rumble_(kind);
}

void DesktopShare::share_text(const std::string& subject, const std::string& title,
                              const std::string& text) {
    journal("share", "subject=\"" + subject + "\" title=\"" + title + "\" text=\"" + text + "\"");
    // Copied before the mail is tried, so the text can be pasted whatever becomes of the mail. If
    // the opener starts but later ends without success, reap sends the second notice after the
    // first.
    if (clipboard_) clipboard_(text);
    Notice notice = notice_;
    auto no_mail = [notice] {
        if (notice) notice("No mail program opened: the address is copied to the clipboard.");
    };
    bool mail = links_.open(mailto_link(subject, text), no_mail);
    if (!mail)
        no_mail();
    else if (notice_)
        notice_("Copied to the clipboard; opening a mail to share it");
}

DesktopSettings parse_desktop_settings(const std::string& text,
                                       std::vector<std::string>& problems) {
    DesktopSettings s;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Blank and comment lines count too, so the number matches what an editor shows.
        ++number;
        line = trim(line);
        if (line.empty() || line[0] == '#') continue;
        auto eq = line.find('=');
        if (eq == std::string::npos) {
            problems.push_back("line " + std::to_string(number) + ": expected key = value");
            continue;
        }
        // Split at the first "=": " ads = off " gives "ads" and "off", while "ads = on = x" gives
        // the value "on = x", which is reported and leaves the setting as it was. When a key is
        // repeated, the last good value wins.
        std::string key = trim(line.substr(0, eq)), value = trim(line.substr(eq + 1));
        if (key == "ads") {
            if (value == "on")
                s.ads = true;
            else if (value == "off")
                s.ads = false;
            else
                problems.push_back("line " + std::to_string(number) + ": ads is on or off");
        } else {
            problems.push_back("line " + std::to_string(number) + ": unknown setting \"" + key +
                               "\"");
        }
    }
    return s;
}

DesktopSettings read_desktop_settings(const std::filesystem::path& file,
                                      std::vector<std::string>& problems) {
    std::ifstream in(file, std::ios::binary);
    // A file that cannot be opened gives the defaults and adds no problem.
    if (!in) return {};
    std::string text((std::istreambuf_iterator<char>(in)), {});
    std::vector<std::string> found;
    DesktopSettings s = parse_desktop_settings(text, found);
    for (auto& p : found) problems.push_back(file.string() + ": " + p);
    return s;
}

// Values between the named levels round down: 3 gets the medium preset, 1 and negative levels the
// low one, and anything above 4 the high one. The initialisers are positional, so they must follow
// the field order of RenderPreset.
RenderPreset render_preset(int quality_level) {
    if (quality_level >= 4) return {4, true, 600, 2048, true, 8};
    if (quality_level >= 2) return {2, false, 320, 1024, false, 8};
    return {0, false, 180, 0, false, 4, true};
}

}  // namespace desktop
