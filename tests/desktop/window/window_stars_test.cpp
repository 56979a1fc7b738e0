// A new player's first school run in the window: the first hint of the guide over the driving,
// the stars on the win panel, and the stars on the career list after it (screenshots guide-* and
// stars-* in build/<preset>/screenshots/).
#include <SDL.h>

#include <string>

#include "content/autoplay.h"
#include "desktop/window/career_fixture.h"
#include "missions/GameManager.h"
#include "platform/ui/ui.h"

namespace {

class StarsWindowTest : public CareerWindowTest {
  protected:
    bool shown(const std::string& path) {
        engine::SceneObject* o = game().scene().find_path(path);
        return o && o->active_in_hierarchy();
    }
    std::string text(const std::string& path) {
        engine::SceneObject* o = game().scene().find_path(path);
        return o && o->get<engine::Text>() ? o->get<engine::Text>()->text : "";
    }
};

TEST_F(StarsWindowTest, AFirstSchoolRunFromItsFirstHintToItsStarsOnTheCareerList) {
    reach_level();
    if (HasFatalFailure()) return;
    press("StartGame");
    ASSERT_TRUE(run_until([&] { return shown("FirstRunGuide/GuideHint"); }, 3));
    run_seconds(0.3);
    EXPECT_EQ(text("FirstRunGuide/GuideHint/GuideText"), "Hold \u2191 or GO to drive");
    screenshot("guide-hint-drive");
    // The arrow key drives, and the hint has done its work.
    key(SDLK_UP, true);
    run_seconds(0.2);
    EXPECT_FALSE(shown("FirstRunGuide/GuideHint"));
    key(SDLK_UP, false);

    content::AutoPlayer player(game());
    bool door_hint = false;
    ASSERT_TRUE(run_until(
        [&] {
            if (gm->openDoorPanel->active_in_hierarchy() && shown("FirstRunGuide/GuideHint")) {
                if (!door_hint) screenshot("guide-hint-open-door");
                door_hint = true;
            }
            if (gm->levelWinPanel->active_in_hierarchy()) return true;
            player.step();
            return false;
        },
        240))
        << "the first school run was not won";
    EXPECT_TRUE(door_hint) << "no door hint at the first stop";
    run_seconds(0.3);
    EXPECT_EQ(text("levelWinPanel/Card/Stars"), "\u2605\u2605\u2605");
    screenshot("stars-result-panel");

    press("Home");
    ASSERT_TRUE(reach_scene(1, 10));
    ASSERT_TRUE(run_until([&] { return !find("FadeImage")->active_in_hierarchy(); }, 10));
    press("PlayPressed");
    press("SelectTruck");
    press("Pick_And_Drop_Selection");
    run_seconds(0.3);
    EXPECT_EQ(text("LevelPanel/Level 0/Stars"), "\u2605\u2605\u2605");
    screenshot("stars-level-select");
}

}  // namespace
