/*
 * Provides stand-alone fakes of the game's outside services, which keep requests in memory and
 * also note them in the running engine's log. A rewarded video passes from the request through the
 * ads mode to report_reward_earned(), which posts the game's handler to the engine instead of
 * calling it directly. The rest reads the calendar day and memory size from the system and
 * describes rumble patterns.
 */
#include "platform/core/services.h"

#include <unistd.h>

#include <ctime>

#include "platform/core/engine.h"

namespace engine {

namespace {
void journal(const std::string& kind, const std::string& text) {
    // With no engine the note is dropped, but the fakes' own lists still fill.
    if (Engine::exists()) Engine::current().log().note(kind, text);
}
}  // namespace

void Advertising::report_reward_earned() {
    if (!engine_) return;
    // Rewards may be reported from a service thread; the game hears of them on the main thread.
    engine_->post([this, kind = last_kind_] {
        if (reward_handler_) reward_handler_(kind);
    });
}

void RecordingAdvertising::record(const std::string& what) {
    requests_.push_back(what);
    journal("ad", what);
}

void RecordingAdvertising::request_rewarded_video(int kind) {
    record("rewarded " + std::to_string(kind));
    switch (mode_) {
        case AdsMode::Auto:
            report_reward_earned();
            break;
        case AdsMode::Manual:
            // A single flag, not a count: two requests before earn_pending_reward() yield one
            // reward, of the later kind.
            reward_pending_ = true;
            break;
        case AdsMode::None:
            break;
    }
}

bool RecordingAdvertising::earn_pending_reward() {
    if (mode_ != AdsMode::Manual || !reward_pending_) return false;
    // Cleared before reporting, so a second call returns false until another video is requested.
    reward_pending_ = false;
    report_reward_earned();
    return true;
}

void RecordingAnalytics::log_event(const std::string& name) {
    events_.push_back(name);
    journal("event", name);
}

void RecordingShare::share_text(const std::string& subject, const std::string& title,
                                const std::string& text) {
    requests_.push_back({subject, title, text});
    journal("share", "subject=\"" + subject + "\" title=\"" + title + "\" text=\"" + text + "\"");
}

void RecordingDevice::open_url(const std::string& url) {
    urls_.push_back(url);
    journal("url", url);
}

void RecordingDevice::quit() {
    journal("device", "quit");
    if (Engine::exists()) Engine::current().request_quit();
}

void RecordingDevice::set_quality_level(int level) {
    quality_ = level;
    journal("device", "quality " + std::to_string(level));
}

std::int64_t Device::today() const {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The local calendar date read as a UTC midnight: whole days since 1970-01-01.
    std::tm date{};
    // Only the date is copied and the time of day stays zero, so the division is exact: 23:30
    // local time on 1970-01-02 gives 86400 / 86400 = 1.
    date.tm_year = local.tm_year;
    date.tm_mon = local.tm_mon;
    date.tm_mday = local.tm_mday;
    return static_cast<std::int64_t>(timegm(&date)) / 86400;
}

void RecordingDevice::vibrate() {
    ++vibrations_;
    journal("device", "vibrate");
}

RumblePattern rumble_pattern(Rumble kind) {
    switch (kind) {
        case Rumble::Hit:  // a jolt: both motors, hard and short
            return {0.9f, 0.7f, 260};
        case Rumble::Stop:  // the door's hiss: the light motor, soft
            return {0.15f, 0.45f, 180};
    }
    return {};
}

const char* rumble_name(Rumble kind) {
    return kind == Rumble::Hit ? "hit" : "stop";
}

void RecordingDevice::rumble(Rumble kind) {
    rumbles_.push_back(kind);
    journal("device", std::string("rumble ") + rumble_name(kind));
}

int system_memory_mb() {
    long pages = sysconf(_SC_PHYS_PAGES);
    long page_size = sysconf(_SC_PAGE_SIZE);
    // sysconf returns -1 for a value it cannot determine; 4096 MB is assumed then.
    if (pages <= 0 || page_size <= 0) return 4096;
    // Multiplied in long long before dividing: 2097152 pages of 4096 bytes give 8192 MB.
    return static_cast<int>((static_cast<long long>(pages) * page_size) / (1024 * 1024));
}

Services headless_services(AdsMode ads, int memory_mb) {
    Services s;
    // The ads fake has no engine yet, and earned rewards are dropped until attach() gives it one.
    s.ads = std::make_unique<RecordingAdvertising>(ads);
    s.analytics = std::make_unique<RecordingAnalytics>();
    s.share = std::make_unique<RecordingShare>();
    s.device = std::make_unique<RecordingDevice>(memory_mb);
    return s;
}

}  // namespace engine
