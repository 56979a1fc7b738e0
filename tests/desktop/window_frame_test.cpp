// Where a scene stands in a window the player sized.
#include "desktop/window_frame.h"

#include <gtest/gtest.h>

namespace {

// Checks the rectangle a scene is given in windows of several shapes: a landscape scene takes the
// whole window, while a portrait one keeps 9:16 and is centred in what is left over.
TEST(SceneFrame, LandscapeFillsThePortraitFitsCentred) {
    struct Case {
        int w, h;
        bool portrait;
        // Whole pixels, rounded down: at 1280x720 a portrait is 720 * 9 / 16 = 405 wide, and (1280
        // - 405) / 2 = 437.5 gives x = 437.
        engine::Rect frame;
    } cases[] = {
        {1280, 720, false, {0, 0, 1280, 720}},
        {2000, 700, false, {0, 0, 2000, 700}},
        {1280, 720, true, {437, 0, 405, 720}},
        {720, 1280, true, {0, 0, 720, 1280}},
        {960, 1200, true, {142, 0, 675, 1200}},
        {700, 1400, true, {0, 78, 700, 1244}},  // taller than 9:16: centred top to bottom
    };
    for (const auto& c : cases) {
        engine::Rect f = desktop::scene_frame(c.w, c.h, c.portrait);
        EXPECT_FLOAT_EQ(f.x, c.frame.x) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(f.y, c.frame.y) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(f.w, c.frame.w) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(f.h, c.frame.h) << c.w << "x" << c.h;
        EXPECT_LE(f.x + f.w, static_cast<float>(c.w));
        EXPECT_LE(f.y + f.h, static_cast<float>(c.h));
    }
}

}  // namespace
