// Which missions are rated in stars and where the best is kept: a won career or parking mission
// is, under its own mode's key; a failed one and a free drive are not, and leave the best alone.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/gameplay/mission_stars_watch.h"
#include "missions/GameManager.h"
#include "platform/core/engine.h"
#include "support/mission_start.h"

namespace {

class MissionStarsOutcomeTest : public ::testing::Test {
  protected:
    void start(bool career, bool parking, int level) {
        game_ = testing_support::game_on_mission({career, parking, level});
        gm().StartGame();
        frames(30);
    }
    void frames(int n) {
        for (; n > 0; --n) game_->frame(1.0 / 60);
    }
    GameManager& gm() { return *GameManager::Instance; }
    content::gameplay::MissionStarsWatch& watch() {
        return *game_->scene().all<content::gameplay::MissionStarsWatch>().front();
    }
    std::string shown(const std::string& path) {
        engine::SceneObject* o = game_->scene().find_path(path);
        return o && o->get<engine::Text>() ? o->get<engine::Text>()->text : "";
    }
    std::unique_ptr<engine::Engine> game_;
};

TEST_F(MissionStarsOutcomeTest, AWonMissionKeepsItsStarsUnderItsModesKey) {
    struct Case {
        bool career, parking;
        int level;
        const char* key;
        const char* other_mode_key;
    };
    for (const Case& c : {Case{true, false, 4, "CareerStars4", "ParkingStars4"},
                          Case{false, true, 4, "ParkingStars4", "CareerStars4"}}) {
        SCOPED_TRACE(c.key);
        start(c.career, c.parking, c.level);
        gm().GameHitOver();
        gm().PreComplete();
        frames(2);
        ASSERT_TRUE(watch().result());
        EXPECT_EQ(watch().result()->stars, 2);
        EXPECT_EQ(game_->prefs().get_int(c.key), 2);
        EXPECT_FALSE(game_->prefs().has_key(c.other_mode_key));
        frames(60 * 6);
        EXPECT_EQ(shown("levelWinPanel/Card/Stars"), "\u2605\u2605\u2606");
        EXPECT_EQ(shown("levelWinPanel/Card/StarsMissed"), "1 hit");
    }
}

TEST_F(MissionStarsOutcomeTest, AFailedMissionOrAFreeDriveEarnsNoStarsAndKeepsTheBest) {
    start(true, false, 0);
    game_->prefs().set_int("CareerStars0", 3);
    gm().PreFail("Time is over");
    frames(60 * 6);
    // A completion after the failure has begun is no win.
    gm().PreComplete();
    frames(2);
    EXPECT_FALSE(watch().result());
    EXPECT_EQ(game_->prefs().get_int("CareerStars0"), 3);

    start(false, false, 0);
    gm().freemode_level_complete();
    frames(2);
    ASSERT_TRUE(gm().levelWinPanel->active_in_hierarchy());
    EXPECT_FALSE(watch().result());
    EXPECT_EQ(shown("levelWinPanel/Card/Stars"), "");
}

}  // namespace
