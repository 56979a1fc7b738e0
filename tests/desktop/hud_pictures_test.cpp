// The steering wheel the window draws over the HUD's wheel control: a rim, spokes to a hub, the
// mark at the top, and clear in between and outside, so the view shows through.
#include "desktop/hud_pictures.h"

#include <gtest/gtest.h>

namespace {

TEST(HudPictures, TheSteeringWheelHasARimSpokesAHubAndATopMarkWithTheViewShowingThrough) {
    const desktop::RgbaPicture w = desktop::steering_wheel_picture(256);
    ASSERT_EQ(w.width, 256);
    ASSERT_EQ(w.height, 256);
    ASSERT_EQ(w.pixels.size(), 256u * 256u * 4u);
    auto alpha = [&](int x, int y) { return w.at(x, y)[3]; };
    struct Case {
        const char* what;
        int x, y;
        bool solid;
    };
    const Case cases[] = {
        {"hub", 128, 128, true},           {"left spoke", 60, 128, true},
        {"right spoke", 196, 128, true},   {"lower spoke", 128, 190, true},
        {"rim, left", 10, 128, true},      {"rim, bottom", 128, 244, true},
        {"corner", 2, 2, false},           {"between hub and rim", 80, 80, false},
        {"above the hub", 128, 70, false}, {"outside the rim", 128, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.solid)
            EXPECT_EQ(alpha(c.x, c.y), 255);
        else
            EXPECT_EQ(alpha(c.x, c.y), 0);
    }
    // The mark at twelve o'clock is yellow; the rest of the rim is dark.
    const auto mark = w.at(128, 10), rim = w.at(10, 128);
    EXPECT_GT(mark[0], 200);
    EXPECT_GT(mark[1], 150);
    EXPECT_LT(mark[2], 60);
    EXPECT_LT(rim[0] + rim[1] + rim[2], 200);
    // Soft edges: the rim's outline is partly covered somewhere along it.
    int soft = 0;
    for (int x = 0; x < 256; ++x) soft += alpha(x, 128) > 0 && alpha(x, 128) < 255;
    EXPECT_GT(soft, 0);

    EXPECT_EQ(desktop::hud_picture("steering wheel").width, 256);
    EXPECT_EQ(desktop::hud_picture("accelerator").width, 0) << "drawn as a box";
}

}  // namespace

namespace {

// Each kind of knock has its own picture beside its notice; a building's is no pole's.
TEST(HudPictures, EveryKnockNoticeHasAPictureOfItsOwn) {
    std::vector<desktop::RgbaPicture> seen;
    for (const char* kind :
         {"building", "pole", "mailbox", "wall", "wrong way", "cone", "car", "red light"}) {
        SCOPED_TRACE(kind);
        const desktop::RgbaPicture p = desktop::hud_picture(std::string("notice ") + kind);
        ASSERT_GT(p.width, 0);
        int inked = 0;
        for (std::size_t i = 3; i < p.pixels.size(); i += 4) inked += p.pixels[i] > 128;
        EXPECT_GT(inked, p.width * p.height / 20) << "hardly anything drawn";
        for (const auto& other : seen) EXPECT_NE(other.pixels, p.pixels);
        seen.push_back(p);
    }
}

}  // namespace
