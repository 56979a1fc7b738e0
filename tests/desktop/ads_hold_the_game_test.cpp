// A full-screen ad holds the game under it, as a phone pauses a game that an ad covers: the
// career intro's ten seconds and the mission clock start only once the player has closed it.
#include <gtest/gtest.h>

#include "content/scene_table.h"
#include "desktop/house_ads.h"
#include "missions/GameManager.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/store/memory_preference_store.h"
#include "platform/ui/ui.h"
#include "shell/scene_index.h"

namespace {

using desktop::HouseAds;

struct Game {
    Game() {
        engine::Services s = engine::headless_services(engine::AdsMode::None, 4096);
        auto owned = std::make_unique<HouseAds>(true);
        ads = owned.get();
        s.ads = std::move(owned);
        game = std::make_unique<engine::Engine>(std::make_unique<engine::MemoryPreferenceStore>(),
                                                std::move(s));
        content::install(*game);
        game->start(scene_index::MainMenu);
        seconds(0.5);
    }
    void seconds(double s) {
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) {
            ads->advance(1.0 / 60);
            game->frame(1.0 / 60);
        }
    }
    // A click on the one shown button bound to `op`, as the pointer gives it.
    void click(const std::string& op, std::optional<int> arg = {}) {
        for (engine::Button* b : game->scene().registry<engine::Button>())
            if (b->operation == op && b->argument == arg && b->clickable &&
                b->object().active_in_hierarchy()) {
                game->input().queue_press(*b);
                seconds(0.1);
                return;
            }
        FAIL() << "no button " << op;
    }
    bool mission_started() { return GameManager::Instance && GameManager::Instance->gameStart; }
    HouseAds* ads = nullptr;
    std::unique_ptr<engine::Engine> game;
};

TEST(AdsHoldTheGame, TheCareerIntroAndClockWaitUntilTheInterstitialIsClosed) {
    Game g;
    g.click("PlayPressed");
    g.click("SelectTruck");
    g.click("Pick_And_Drop_Selection");
    g.click("Select_Level", 0);
    ASSERT_EQ(g.ads->full_screen(), HouseAds::FullScreen::Interstitial);
    // Left on screen for a while: the game under it stands where it was.
    g.seconds(20);
    EXPECT_TRUE(g.game->held());
    EXPECT_EQ(g.game->scene().index(), scene_index::MainMenu);
    ASSERT_TRUE(g.ads->close());
    EXPECT_FALSE(g.game->held());
    g.seconds(3);
    ASSERT_EQ(g.game->scene().index(), scene_index::Gameplay);
    // The whole intro is still to come.
    g.seconds(8);
    EXPECT_FALSE(g.mission_started());
    g.seconds(3);
    EXPECT_TRUE(g.mission_started());
}

TEST(AdsHoldTheGame, TheMissionClockStandsWhileAVideoPlays) {
    Game g;
    g.click("PlayPressed");
    g.click("SelectTruck");
    g.click("Pick_And_Drop_Selection");
    g.click("Select_Level", 0);
    g.ads->advance(HouseAds::kInterstitialCloseDelay);
    ASSERT_TRUE(g.ads->close());
    g.seconds(3);
    g.click("StartGame");
    ASSERT_TRUE(g.mission_started());
    const float before = GameManager::Instance->maxTime;
    g.ads->show_rewarded_video(1);
    g.seconds(3);
    EXPECT_FLOAT_EQ(GameManager::Instance->maxTime, before);
    g.ads->close();
    g.seconds(1);
    EXPECT_NEAR(GameManager::Instance->maxTime, before - 1, 0.1f);
}

TEST(AdsHoldTheGame, AHeldGameRunsNoFrameAndNoTimePasses) {
    Game g;
    const double before = g.game->clock().time;
    g.game->set_hold(true);
    g.seconds(2);
    EXPECT_EQ(g.game->clock().time, before);
    g.game->set_hold(false);
    g.seconds(1);
    EXPECT_NEAR(g.game->clock().time, before + 1, 0.02);
}

}  // namespace
