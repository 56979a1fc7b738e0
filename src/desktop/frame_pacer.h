#pragma once

// How long the window's loop waits after a frame, so a menu that has nothing to draw does not
// spin a core: when the display's swap waits for the vertical blank the swap itself paces the
// loop; when it returns at once (no vsync: a virtual display, a driver that ignores the swap
// interval) the loop sleeps to the display's refresh; while the window cannot be seen it runs
// only a few frames a second, enough for sound, timers and the store.
namespace desktop {

class FramePacer {
  public:
    static constexpr double kFallbackHz = 60;
    static constexpr double kHiddenHz = 10;
    // Frames watched for each judgement of the swap; until the first, the loop sleeps as without
    // vsync.
    static constexpr int kFramesToJudge = 30;

    // `display_hz`: the display's refresh rate (0 or less when unknown: 60 is taken).
    explicit FramePacer(double display_hz = 0);

    // The frame just ended: it began `frame_seconds` ago and spent `swap_seconds` of that in the
    // buffer swap (0 when nothing was drawn: a hidden window, or a picture that did not change).
    // `shown`: the window can be seen. Returns how long to sleep before the next frame.
    double after_frame(double frame_seconds, double swap_seconds, bool shown);

    void set_display_hz(double display_hz);
    double interval() const { return interval_; }
    // The swap has been seen to wait for the display (vsync works).
    bool swap_blocks() const { return judged_ && swap_blocks_; }

  private:
    double interval_ = 1.0 / kFallbackHz;
    double swap_sum_ = 0;
    int swaps_seen_ = 0;
    bool judged_ = false;
    bool swap_blocks_ = false;
};

}  // namespace desktop
