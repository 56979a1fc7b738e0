#include "desktop/frame_pacer.h"

#include <algorithm>

namespace desktop {

FramePacer::FramePacer(double display_hz) {
    set_display_hz(display_hz);
}

void FramePacer::set_display_hz(double display_hz) {
    // A refresh outside what displays give is a driver's guess: the plain rate is safer.
    interval_ = 1.0 / (display_hz >= 24 && display_hz <= 500 ? display_hz : kFallbackHz);
}

double FramePacer::after_frame(double frame_seconds, double swap_seconds, bool shown) {
    frame_seconds = std::max(0.0, frame_seconds);
    if (!shown) return std::max(0.0, 1.0 / kHiddenHz - frame_seconds);
    // Judged again every few frames: a swap that waited may stop waiting (a window moved to
    // another display, a compositor that stops pacing a covered window).
    if (swap_seconds > 0) {
        swap_sum_ += swap_seconds;
        if (++swaps_seen_ >= kFramesToJudge) {
            judged_ = true;
            // A swap that waits for the blank takes a good part of a refresh on average; one
            // that only hands the frame over takes a small part of it.
            swap_blocks_ = swap_sum_ / swaps_seen_ > 0.25 * interval_;
            swap_sum_ = 0;
            swaps_seen_ = 0;
        }
    }
    // Only a frame that was swapped was paced by the swap; one that drew nothing (its picture
    // unchanged) waits out its refresh here.
    if (swap_seconds > 0 && swap_blocks()) return 0;
    return std::max(0.0, interval_ - frame_seconds);
}

}  // namespace desktop
