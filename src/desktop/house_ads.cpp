/*
 * Keeps the state of the desktop's ad overlays and decides where they stand and which input they
 * take; drawing is left to the caller, which reads the flags and layout. The show calls set that
 * state, advance moves the full-screen clock, and pointer, escape and close can end a full-screen
 * ad. Only a video that advance runs to its end reports a reward.
 */
#include "desktop/house_ads.h"

#include <cmath>

#include "platform/core/engine.h"

namespace desktop {

void HouseAds::note(const std::string& what) const {
    if (engine::Engine::exists())
        engine::Engine::current().log().note("ad", what + (enabled_ ? "" : " (ads off)"));
}

void HouseAds::show_banner() {
    note("banner-show");
    // With ads off the flag stays false, though the request is still logged.
    banner_ = enabled_;
}
void HouseAds::hide_banner() {
    note("banner-hide");
    banner_ = false;
}
void HouseAds::show_rect_banner() {
    note("rect-show");
    rect_ = enabled_;
}
void HouseAds::hide_rect_banner() {
    note("rect-hide");
    rect_ = false;
}

void HouseAds::show_interstitial() {
    note("interstitial");
    // An interstitial never replaces a full-screen ad that is already open, nor restarts its
    // clock.
    if (!enabled_ || full_ != FullScreen::None) return;
    full_ = FullScreen::Interstitial;
    open_seconds_ = 0;
}

void HouseAds::request_rewarded_video(int kind) {
    note("rewarded " + std::to_string(kind));
    if (!enabled_) return;  // no video to show, so no reward
    // Unlike an interstitial, a video takes over from whatever full-screen ad is open.
    full_ = FullScreen::Video;
    open_seconds_ = 0;
}

bool HouseAds::can_close() const {
    switch (full_) {
        case FullScreen::None:
            return false;
        case FullScreen::Interstitial:
            return open_seconds_ >= kInterstitialCloseDelay;
        case FullScreen::Video:
            return true;
    }
    return false;
}

int HouseAds::video_seconds_left() const {
    // Rounded up, so 4.2 s into the video it still shows 1, and 0 only at the end.
    return static_cast<int>(std::ceil(std::max(0.0, kVideoSeconds - open_seconds_)));
}

HouseAds::Layout HouseAds::layout(engine::Vec2 canvas) {
    return layout(engine::Rect{0, 0, canvas.x, canvas.y});
}

HouseAds::Layout HouseAds::layout(engine::Rect v) {
    Layout l;
    const float banner_w = std::min(640.0f, v.w - 40), banner_h = 80;
    l.banner = {v.x + (v.w - banner_w) / 2, v.y + v.h - banner_h, banner_w, banner_h};
    // The box stands beside the game's dialogs, never on them: in landscape in the margin left
    // of a centred dialog up to 780 wide (the settings), in portrait above the banner.
    if (v.w > v.h) {
        // A canvas 1200 wide leaves (1200 - 780) / 2 - 12 = 198 for the box; from 1264 on it has
        // its full 230.
        const float box_w = std::min(230.0f, (v.w - 780) / 2 - 12), box_h = 250;
        l.rect_box = {v.x + 8, v.y + (v.h - box_h) / 2, box_w, box_h};
    } else {
        const float box_w = 300, box_h = 250;
        l.rect_box = {v.x + (v.w - box_w) / 2, v.y + v.h - banner_h - box_h - 24, box_w, box_h};
    }
    l.full_screen = v;
    l.close_button = {v.x + v.w - 112, v.y + 24, 88, 88};
    return l;
}

void HouseAds::advance(double real_seconds) {
    if (full_ == FullScreen::None) return;
    open_seconds_ += real_seconds;
    if (full_ == FullScreen::Video && open_seconds_ >= kVideoSeconds) {
        // The ad is closed before the reward is reported, so code reacting to the reward finds the
        // game uncovered and can open another ad.
        full_ = FullScreen::None;
        pressing_close_ = false;
        note("rewarded video watched");
        report_reward_earned();
    }
}

bool HouseAds::close() {
    if (!can_close()) return false;
    if (full_ == FullScreen::Video) note("rewarded video closed early");
    full_ = FullScreen::None;
    pressing_close_ = false;
    return true;
}

bool HouseAds::escape() {
    if (full_ == FullScreen::None) return false;
    close();
    return true;  // an open full-screen ad takes the key even while it cannot be closed yet
}

bool HouseAds::pointer(engine::PointerEvent::Type type, engine::Vec2 p, engine::Vec2 canvas) {
    return pointer(type, p, engine::Rect{0, 0, canvas.x, canvas.y});
}

bool HouseAds::pointer(engine::PointerEvent::Type type, engine::Vec2 p, engine::Rect visible) {
    using Type = engine::PointerEvent::Type;
    Layout l = layout(visible);
    if (full_ != FullScreen::None) {
        // A tap counts only if it goes down and up on the button, and the ad could already be
        // closed when it went down: an interstitial pressed at 1.9 s and released at 2.1 s stays
        // open.
        if (type == Type::Down) pressing_close_ = can_close() && l.close_button.contains(p);
        if (type == Type::Up) {
            if (pressing_close_ && l.close_button.contains(p)) close();
            pressing_close_ = false;
        }
        return true;
    }
    // The strips catch what lands on them; a move or release elsewhere belongs to the game.
    if (type != Type::Down) return false;
    return (banner_ && l.banner.contains(p)) || (rect_ && l.rect_box.contains(p));
}

}  // namespace desktop
