#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/services.h"

namespace desktop {

// Analytics events as JSON lines appended to a file ({"time": "...", "event": "..."}), one write
// per event so a crash loses none.
class FileAnalytics : public engine::Analytics {
  public:
    explicit FileAnalytics(std::optional<std::filesystem::path> file) : file_(std::move(file)) {}
    void log_event(const std::string& name) override;
    const std::optional<std::filesystem::path>& file() const { return file_; }

  private:
    std::optional<std::filesystem::path> file_;  // none: the data directory is unknown
    bool warned_ = false;
};

// One JSON line for an event (exposed for tests).
std::string analytics_line(const std::string& event, const std::string& utc_time);

// Percent-encoding of everything but unreserved characters (RFC 3986), for mailto: parts.
std::string percent_encode(const std::string& text);
// A mail link: the subject as its subject line (without trailing blanks and line feeds) and the
// text as its body. The title names the share itself (a share sheet's heading), so it is not
// part of the mail.
std::string mailto_link(const std::string& subject, const std::string& text);
// Addresses handed to the desktop: http, https and mailto only, with no control characters.
bool openable_url(const std::string& url);

// Starts `xdg-open URL` without a shell (the address is one argument, never parsed as a command);
// the children are reaped later.
class LinkOpener {
  public:
    using Failed = std::function<void()>;
    ~LinkOpener();
    // False when the opener cannot start. `failed` runs (from reap) when it started but ended
    // without success: no browser or mail program took the address.
    bool open(const std::string& url, Failed failed = {});
    void reap();                                      // collects finished children without waiting
    bool busy() const { return !children_.empty(); }  // an opener started and not yet reaped
    // The program run (tests point it at a harmless one).
    std::string program = "xdg-open";

  private:
    struct Child {
        pid_t pid;
        Failed failed;
    };
    std::vector<Child> children_;
};

// Opening a web address: when no browser opens it, the address goes to the clipboard and the
// player is told so in one line (the notice), so the page can still be reached by hand.
class DesktopDevice : public engine::Device {
  public:
    using Clipboard = std::function<void(const std::string&)>;
    using Notice = std::function<void(const std::string&)>;
    static constexpr const char* kNoBrowserNotice =
        "No browser opened: the address is copied to the clipboard.";
    DesktopDevice(int memory_mb, LinkOpener& links, Clipboard clipboard = {}, Notice notice = {})
        : memory_mb_(memory_mb),
          links_(links),
          clipboard_(std::move(clipboard)),
          notice_(std::move(notice)) {}
    int memory_mb() const override { return memory_mb_; }
    void open_url(const std::string& url) override;
    void quit() override;
    void set_quality_level(int level) override;
    int quality_level() const override { return quality_; }
    void vibrate() override;
    // Goes to the pads through `set_rumble`'s handler (the window's pad layer).
    void rumble(engine::Rumble kind) override;
    void set_rumble(std::function<void(engine::Rumble)> handler) { rumble_ = std::move(handler); }

  private:
    int memory_mb_;
    LinkOpener& links_;
    std::function<void(engine::Rumble)> rumble_;
    Clipboard clipboard_;
    Notice notice_;
    int quality_ = 0;
};

// Share: the text goes to the clipboard, and a mail link with subject, title and text opens.
class DesktopShare : public engine::Share {
  public:
    using Clipboard = std::function<void(const std::string&)>;
    using Notice = std::function<void(const std::string&)>;
    DesktopShare(LinkOpener& links, Clipboard clipboard, Notice notice)
        : links_(links), clipboard_(std::move(clipboard)), notice_(std::move(notice)) {}
    void share_text(const std::string& subject, const std::string& title,
                    const std::string& text) override;

  private:
    LinkOpener& links_;
    Clipboard clipboard_;
    Notice notice_;
};

// The front-end's own settings, in "desktop.conf" in the data directory: lines "key = value",
// "#" comments. Known key: "ads" (on / off).
struct DesktopSettings {
    bool ads = true;
};
inline constexpr const char* kDesktopSettingsFile = "desktop.conf";
// Unknown keys and bad lines are reported on `problems` and ignored.
DesktopSettings parse_desktop_settings(const std::string& text, std::vector<std::string>& problems);
DesktopSettings read_desktop_settings(const std::filesystem::path& file,
                                      std::vector<std::string>& problems);

// Quality levels 0, 2 and 4 (low, medium, high) as rendering presets; other levels take the
// preset below them.
struct RenderPreset {
    int samples = 0;             // multisampling
    bool light_hinting = false;  // smoother glyph outlines
    float draw_distance = 180;   // metres of world drawn
    int shadow_map = 0;          // the sun's shadow map, texels a side (0: no shadows)
    bool soft_shadows = false;
    int lamps = 8;  // street lights and headlights lighting the world at once, nearest first
    bool vertex_fog = false;  // fog per vertex on small faces (cheaper, a touch rougher)
};
RenderPreset render_preset(int quality_level);

}  // namespace desktop
