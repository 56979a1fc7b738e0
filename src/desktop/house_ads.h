#pragma once

#include <string>

#include "platform/core/input.h"
#include "platform/core/math.h"
#include "platform/core/services.h"

namespace desktop {

// Advertising on the desktop: overlays of our own instead of an ad network. A banner strip, a
// rectangle box, an interstitial that can be closed after 2 s, and a rewarded video that counts
// down 5 s and then reports the reward (closed early, it reports nothing). Switched off, nothing
// is shown and no reward is ever reported. Timers run on real time, as an ad plays on while the
// game is paused.
class HouseAds : public engine::Advertising {
  public:
    static constexpr double kInterstitialCloseDelay = 2.0;
    static constexpr double kVideoSeconds = 5.0;

    explicit HouseAds(bool enabled) : enabled_(enabled) {}

    void show_banner() override;
    void hide_banner() override;
    void show_rect_banner() override;
    void hide_rect_banner() override;
    void show_interstitial() override;

    bool enabled() const { return enabled_; }
    bool rewarded_video_available() const override { return enabled_; }
    bool banner_shown() const { return banner_; }
    bool rect_shown() const { return rect_; }
    enum class FullScreen { None, Interstitial, Video };
    FullScreen full_screen() const { return full_; }
    bool covers_game() const override { return full_ != FullScreen::None; }
    // Seconds the full-screen ad has been open.
    double open_seconds() const { return open_seconds_; }
    bool can_close() const;
    int video_seconds_left() const;

    // Where the overlays stand on the reference canvas of the given size, or on the visible part
    // of the canvas (engine::Screen::visible_canvas) in a window of another shape.
    struct Layout {
        engine::Rect banner, rect_box, full_screen, close_button;
    };
    static Layout layout(engine::Vec2 canvas);
    static Layout layout(engine::Rect visible_canvas);

    void advance(double real_seconds);
    // A pointer event on the reference canvas; true when an overlay takes it (the game then does
    // not see it). A tap on the close button closes the full-screen ad once it can be closed.
    bool pointer(engine::PointerEvent::Type type, engine::Vec2 canvas_point, engine::Vec2 canvas);
    bool pointer(engine::PointerEvent::Type type, engine::Vec2 canvas_point,
                 engine::Rect visible_canvas);
    // Escape closes a full-screen ad that can be closed; true when it took the key.
    bool escape();
    // Closes the full-screen ad when it can be closed; a video closed before its end earns nothing.
    bool close();

  protected:
    void request_rewarded_video(int kind) override;

  private:
    void note(const std::string& what) const;

    bool enabled_;
    bool banner_ = false, rect_ = false;
    FullScreen full_ = FullScreen::None;
    double open_seconds_ = 0;
    bool pressing_close_ = false;
};

}  // namespace desktop
