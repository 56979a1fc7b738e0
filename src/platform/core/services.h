#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Engine;

// Outside services the game talks to. Each has a headless fake (services.cpp) that records every
// request in the journal, and a desktop implementation in desktop/.

class Advertising {
  public:
    virtual ~Advertising() = default;
    virtual void show_banner() = 0;
    virtual void hide_banner() = 0;
    virtual void show_rect_banner() = 0;
    virtual void hide_rect_banner() = 0;
    virtual void show_interstitial() = 0;

    // The service keeps only the kind of the last request; an earned reward reports that kind.
    void show_rewarded_video(int kind) {
        last_kind_ = kind;
        request_rewarded_video(kind);
    }
    int last_rewarded_kind() const { return last_kind_; }
    // Whether a rewarded video can be had at all now (ads switched off or none to be had: no).
    virtual bool rewarded_video_available() const { return true; }
    // Whether a full-screen ad (an interstitial, a video) is on screen now: the game is held
    // meanwhile. The headless fake's ads are served and gone at once.
    virtual bool covers_game() const { return false; }

    // The game's reward handler. Rewards reach it on the main thread, in a frame's input step.
    void set_reward_handler(std::function<void(int kind)> handler) {
        reward_handler_ = std::move(handler);
    }
    void attach(Engine& engine) { engine_ = &engine; }

  protected:
    virtual void request_rewarded_video(int kind) = 0;
    // Safe from any thread: the reward is handed to the main thread.
    void report_reward_earned();

  private:
    Engine* engine_ = nullptr;
    int last_kind_ = 0;
    std::function<void(int)> reward_handler_;
};

class Analytics {
  public:
    virtual ~Analytics() = default;
    virtual void log_event(const std::string& name) = 0;
};

class Share {
  public:
    virtual ~Share() = default;
    virtual void share_text(const std::string& subject, const std::string& title,
                            const std::string& text) = 0;
};

// What a game pad's motors say to the hands on it: a knock of the bus, the bus at a stop with its
// door opening. Each has its own strength (the heavy and the light motor, 0..1) and length.
enum class Rumble : std::uint8_t { Hit, Stop };
struct RumblePattern {
    float heavy = 0, light = 0;
    int milliseconds = 0;
};
RumblePattern rumble_pattern(Rumble kind);
const char* rumble_name(Rumble kind);  // "hit", "stop"

// The device: memory, links, quitting, graphics quality, vibration, a game pad's rumble.
class Device {
  public:
    virtual ~Device() = default;
    virtual int memory_mb() const = 0;
    virtual void open_url(const std::string& url) = 0;
    virtual void quit() = 0;
    virtual void set_quality_level(int level) = 0;
    virtual int quality_level() const = 0;
    virtual void vibrate() = 0;
    // Rumbles the game pads in the player's hands (none: nothing happens).
    virtual void rumble(Rumble kind) = 0;
    // Today on the device's calendar, as days since 1970-01-01 (the daily puzzle's date). The
    // device's own clock: the one wall-clock reading of the game, kept out of headless runs.
    virtual std::int64_t today() const;
};

struct Services {
    std::unique_ptr<Advertising> ads;
    std::unique_ptr<Analytics> analytics;
    std::unique_ptr<Share> share;
    std::unique_ptr<Device> device;
};

// ---- Headless fakes -------------------------------------------------------------------------

enum class AdsMode { Auto, Manual, None };

class RecordingAdvertising : public Advertising {
  public:
    explicit RecordingAdvertising(AdsMode mode = AdsMode::Auto) : mode_(mode) {}
    void show_banner() override { record("banner-show"); }
    void hide_banner() override { record("banner-hide"); }
    void show_rect_banner() override { record("rect-show"); }
    void hide_rect_banner() override { record("rect-hide"); }
    void show_interstitial() override { record("interstitial"); }

    // `reward` in manual mode: reports the last rewarded video as earned, once.
    bool earn_pending_reward();

    // Requests in order: "banner-show", "rewarded 2", ...
    const std::vector<std::string>& requests() const { return requests_; }
    AdsMode mode() const { return mode_; }
    bool rewarded_video_available() const override { return mode_ != AdsMode::None; }

  protected:
    void request_rewarded_video(int kind) override;

  private:
    void record(const std::string& what);
    AdsMode mode_;
    bool reward_pending_ = false;
    std::vector<std::string> requests_;
};

class RecordingAnalytics : public Analytics {
  public:
    void log_event(const std::string& name) override;
    const std::vector<std::string>& events() const { return events_; }

  private:
    std::vector<std::string> events_;
};

class RecordingShare : public Share {
  public:
    struct Request {
        std::string subject, title, text;
    };
    void share_text(const std::string& subject, const std::string& title,
                    const std::string& text) override;
    const std::vector<Request>& requests() const { return requests_; }

  private:
    std::vector<Request> requests_;
};

class RecordingDevice : public Device {
  public:
    explicit RecordingDevice(int memory_mb) : memory_mb_(memory_mb) {}
    int memory_mb() const override { return memory_mb_; }
    void open_url(const std::string& url) override;
    void quit() override;
    void set_quality_level(int level) override;
    int quality_level() const override { return quality_; }
    void vibrate() override;
    void rumble(Rumble kind) override;
    // A fixed day unless a script sets another: headless runs repeat.
    std::int64_t today() const override { return today_; }
    void set_today(std::int64_t day) { today_ = day; }
    static constexpr std::int64_t kFirstDay = 20819;  // 2027-01-01

    const std::vector<std::string>& opened_urls() const { return urls_; }
    int vibrations() const { return vibrations_; }
    const std::vector<Rumble>& rumbles() const { return rumbles_; }

  private:
    int memory_mb_;
    int vibrations_ = 0;
    std::vector<Rumble> rumbles_;
    int quality_ = 0;
    std::int64_t today_ = kFirstDay;
    std::vector<std::string> urls_;
};

// This machine's physical memory in MB (used when no size is given).
int system_memory_mb();

Services headless_services(AdsMode ads, int memory_mb);

}  // namespace engine
