// House ads: what is shown, when it can be closed, and when a rewarded video pays.
#include "desktop/house_ads.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/store/memory_preference_store.h"

namespace {

using desktop::HouseAds;
using Type = engine::PointerEvent::Type;

// Each test calls make() first, because ads is null and there is no engine until then. The
// engine's services own the HouseAds; ads only points at it, so it is good for as long as game
// lives.
class HouseAdsTest : public ::testing::Test {
  protected:
    void make(bool enabled) {
        engine::Services s = engine::headless_services(engine::AdsMode::None, 4096);
        auto ads_owned = std::make_unique<HouseAds>(enabled);
        // The plain pointer is taken before the move, since ads_owned is null afterwards and the
        // tests still need to reach the ads directly.
        ads = ads_owned.get();
        s.ads = std::move(ads_owned);
        game = std::make_unique<engine::Engine>(std::make_unique<engine::MemoryPreferenceStore>(),
                                                std::move(s));
        game->set_scene_table({[](engine::Scene&) {}});
        game->start(0);
        ads->set_reward_handler([this](int kind) { rewards.push_back(kind); });
    }
    // Runs the ads' clock and the game in equal steps of 0.05 s, the ads first in each step. Both
    // calls are needed: advance() runs the countdowns, while a reward arrives through the game's
    // frame.
    void seconds(double s) {
        for (double t = 0; t < s; t += 0.05) {
            ads->advance(0.05);
            game->frame(0.05);
        }
    }
    // Layout and pointer calls share this size, so a point taken from the layout lands on the same
    // piece when it is pressed.
    engine::Vec2 canvas{1280, 720};
    HouseAds* ads = nullptr;
    std::unique_ptr<engine::Engine> game;
    std::vector<int> rewards;
};

TEST_F(HouseAdsTest, RewardedVideoPaysAfterItsCountdown) {
    make(true);
    ads->show_rewarded_video(2);
    EXPECT_EQ(ads->full_screen(), HouseAds::FullScreen::Video);
    EXPECT_EQ(ads->video_seconds_left(), 5);
    // About 0.1 s of the five seconds is left here and the count still reads 1: it rounds up, so
    // it does not show 0 before the video has paid.
    seconds(4.9);
    EXPECT_TRUE(rewards.empty());
    EXPECT_EQ(ads->video_seconds_left(), 1);
    seconds(0.2);
    game->frame(0.05);  // the reward reaches the game on the next frame
    EXPECT_EQ(rewards, std::vector<int>{2});
    EXPECT_EQ(ads->full_screen(), HouseAds::FullScreen::None);
}

TEST_F(HouseAdsTest, VideoClosedEarlyPaysNothing) {
    make(true);
    ads->show_rewarded_video(3);
    seconds(1);
    // The layout follows from the canvas size alone, so the test can find the close button without
    // drawing anything.
    auto l = HouseAds::layout(canvas);
    EXPECT_TRUE(ads->pointer(Type::Down, l.close_button.center(), canvas));
    EXPECT_TRUE(ads->pointer(Type::Up, l.close_button.center(), canvas));
    EXPECT_EQ(ads->full_screen(), HouseAds::FullScreen::None);
    // Runs well past the five-second countdown, so a closed video that went on counting would be
    // caught paying late.
    seconds(6);
    EXPECT_TRUE(rewards.empty());
}

TEST_F(HouseAdsTest, InterstitialClosesOnlyAfterTwoSeconds) {
    make(true);
    ads->show_interstitial();
    auto l = HouseAds::layout(canvas);
    // The two waits lie on either side of the limit: 1.5 s is too early to close, and 0.6 s more
    // makes about 2.1 s.
    seconds(1.5);
    EXPECT_FALSE(ads->can_close());
    EXPECT_TRUE(ads->escape()) << "the ad takes Escape even before it can close";
    ads->pointer(Type::Down, l.close_button.center(), canvas);
    ads->pointer(Type::Up, l.close_button.center(), canvas);
    // Neither the Escape nor the full press on the close button above has closed the ad, though
    // Escape was reported as taken.
    EXPECT_EQ(ads->full_screen(), HouseAds::FullScreen::Interstitial);
    seconds(0.6);
    EXPECT_TRUE(ads->can_close());
    // A press elsewhere does not close it, and the game never sees it.
    EXPECT_TRUE(ads->pointer(Type::Down, {640, 360}, canvas));
    EXPECT_TRUE(ads->pointer(Type::Up, {640, 360}, canvas));
    EXPECT_EQ(ads->full_screen(), HouseAds::FullScreen::Interstitial);
    EXPECT_TRUE(ads->escape());
    EXPECT_EQ(ads->full_screen(), HouseAds::FullScreen::None);
}

TEST_F(HouseAdsTest, AdsOffShowNothingAndNeverReward) {
    make(false);
    ads->show_banner();
    ads->show_rect_banner();
    ads->show_interstitial();
    ads->show_rewarded_video(2);
    EXPECT_FALSE(ads->banner_shown());
    EXPECT_FALSE(ads->rect_shown());
    EXPECT_EQ(ads->full_screen(), HouseAds::FullScreen::None);
    seconds(6);
    EXPECT_TRUE(rewards.empty());
    // With ads off, a press where the banner would be is not taken, so it is left for the game.
    EXPECT_FALSE(ads->pointer(Type::Down, HouseAds::layout(canvas).banner.center(), canvas));
}

TEST_F(HouseAdsTest, StripsCatchOnlyPressesOnThemselves) {
    make(true);
    ads->show_banner();
    ads->show_rect_banner();
    auto l = HouseAds::layout(canvas);
    EXPECT_TRUE(ads->pointer(Type::Down, l.banner.center(), canvas));
    EXPECT_TRUE(ads->pointer(Type::Down, l.rect_box.center(), canvas));
    EXPECT_FALSE(ads->pointer(Type::Down, {640, 300}, canvas));
    // The same two points are pressed again after hiding: a hidden strip must give its area back
    // to the game.
    ads->hide_banner();
    ads->hide_rect_banner();
    EXPECT_FALSE(ads->pointer(Type::Down, l.banner.center(), canvas));
    EXPECT_FALSE(ads->pointer(Type::Down, l.rect_box.center(), canvas));
}

TEST(HouseAdsLayout, OverlaysStayOnTheCanvasInBothOrientations) {
    for (engine::Vec2 c : {engine::Vec2{1280, 720}, engine::Vec2{720, 1280}}) {
        auto l = HouseAds::layout(c);
        for (engine::Rect r : {l.banner, l.rect_box, l.close_button}) {
            EXPECT_GE(r.x, 0);
            EXPECT_GE(r.y, 0);
            EXPECT_LE(r.x + r.w, c.x);
            EXPECT_LE(r.y + r.h, c.y);
        }
        // The box and the banner never overlap.
        EXPECT_TRUE(l.rect_box.y + l.rect_box.h <= l.banner.y ||
                    l.rect_box.x + l.rect_box.w <= l.banner.x);
    }
}

}  // namespace
