// How long the window's loop sleeps after a frame: to the display's refresh when the swap does
// not wait for it, nothing more when it does, and a slow pace while the window cannot be seen.
#include "desktop/frame_pacer.h"

#include <gtest/gtest.h>

namespace {

using desktop::FramePacer;

// Runs enough frames for the pacer to judge the swap, each `frame` long with `swap` of it in
// the swap.
FramePacer judged(double swap, double frame, double hz = 60) {
    FramePacer p(hz);
    for (int i = 0; i < FramePacer::kFramesToJudge; ++i) p.after_frame(frame, swap, true);
    return p;
}

TEST(FramePacer, SleepsToTheRefreshUnlessTheSwapWaitsForIt) {
    struct Case {
        const char* name;
        double hz, swap, frame;  // the frames seen
        double next_swap, next_frame;
        double sleep;
    };
    const Case cases[] = {
        {"no vsync: a 2 ms frame sleeps to 60 Hz", 60, 0.0002, 0.002, 0.0002, 0.002,
         1.0 / 60 - 0.002},
        {"no vsync at 144 Hz", 144, 0.0002, 0.002, 0.0002, 0.002, 1.0 / 144 - 0.002},
        {"vsync: the swap took most of the refresh", 60, 0.014, 0.0166, 0.014, 0.0166, 0},
        {"vsync, but nothing drawn this frame: no swap paced it", 60, 0.014, 0.0166, 0, 0.0005,
         1.0 / 60 - 0.0005},
        {"a frame longer than the refresh sleeps not at all", 60, 0.0002, 0.03, 0.0002, 0.03, 0},
        {"an unknown refresh is taken as 60 Hz", 0, 0.0002, 0.002, 0.0002, 0.002, 1.0 / 60 - 0.002},
        {"a refresh no display gives is taken as 60 Hz", 1000, 0.0002, 0.002, 0.0002, 0.002,
         1.0 / 60 - 0.002},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FramePacer p = judged(c.swap, c.frame, c.hz);
        EXPECT_NEAR(p.after_frame(c.next_frame, c.next_swap, true), c.sleep, 1e-9);
    }
}

TEST(FramePacer, UntilTheSwapIsJudgedItSleepsAsWithoutVsync) {
    FramePacer p(60);
    EXPECT_NEAR(p.after_frame(0.002, 0.014, true), 1.0 / 60 - 0.002, 1e-9);
    EXPECT_FALSE(p.swap_blocks());
}

TEST(FramePacer, ASwapThatStopsWaitingIsJudgedAgain) {
    FramePacer p = judged(0.014, 0.0166);
    ASSERT_TRUE(p.swap_blocks());
    for (int i = 0; i < FramePacer::kFramesToJudge; ++i) p.after_frame(0.002, 0.0002, true);
    EXPECT_FALSE(p.swap_blocks());
    EXPECT_NEAR(p.after_frame(0.002, 0.0002, true), 1.0 / 60 - 0.002, 1e-9);
}

TEST(FramePacer, AHiddenWindowRunsAtTenFramesASecond) {
    FramePacer p = judged(0.014, 0.0166);
    EXPECT_NEAR(p.after_frame(0.001, 0, false), 0.1 - 0.001, 1e-9);
    EXPECT_NEAR(p.after_frame(0.2, 0, false), 0, 1e-9);
}

}  // namespace
