// What a player sees of a mission in the window: the intro, driving with the speed readout, a stop
// with the children and no driving controls over them, and each result panel saying what
// happened (screenshots hud-*.png in build/<preset>/screenshots/); and the interstitial hiding the
// game whole.
#include <SDL.h>

#include <functional>
#include <string>

#include "desktop/window/career_fixture.h"
#include "missions/GameManager.h"
#include "platform/ui/ui.h"
#include "shell/MainMeny.h"

namespace {

class HudWindowTest : public CareerWindowTest {
  protected:
    bool shown(const std::string& name) {
        engine::SceneObject* o = game().scene().find_including_inactive(name);
        return o && o->active_in_hierarchy();
    }
    std::string text(const std::string& name) {
        engine::SceneObject* o = game().scene().find_including_inactive(name);
        return o && o->get<engine::Text>() ? o->get<engine::Text>()->text : "";
    }
    // The mission again from its start, after the store names the level to play, under way.
    void restart(bool career, bool parking, int level) {
        restart_level(career, parking, level);
        if (HasFatalFailure()) return;
        gm->StartGame();
        run_seconds(0.5);
    }
    void fail_and_show(const std::function<void()>& fail, const std::string& shot,
                       const std::string& reason) {
        fail();
        ASSERT_TRUE(run_until([&] { return gm->levelFailPanel->active_in_hierarchy(); }, 10));
        run_seconds(0.3);
        EXPECT_EQ(text("FailReason"), reason);
        screenshot(shot);
    }
};

TEST_F(HudWindowTest, AMissionsScreensFromItsIntroToEachOutcome) {
    reach_level();
    if (HasFatalFailure()) return;
    screenshot("hud-career-intro");
    press("StartGame");
    key(SDLK_UP, true);
    run_seconds(2.5);
    EXPECT_TRUE(shown("SpeedReadout"));
    EXPECT_EQ(text("SpeedText").find(" km/h") != std::string::npos, true);
    screenshot("hud-driving");
    key(SDLK_UP, false);
    run_seconds(0.2);

    // On to the first stop as a player would go, and the children at the door.
    ASSERT_TRUE(play_to_first_stop(90)) << "the bus never reached the first stop";
    run_seconds(0.3);
    for (const char* control :
         {"Accelerator", "Brake", "Handbrake", "LeftButton", "RightButton", "SteeringWheel"})
        EXPECT_FALSE(shown(control)) << control << " over the stop's view";
    screenshot("hud-stop-children-waiting");
    press("OpenDoorPanel");
    run_seconds(1.5);
    screenshot("hud-stop-children-boarding");

    gm->GameHitOver();
    gm->PreComplete("You have Successfully dropped the kids to their School");
    ASSERT_TRUE(run_until([&] { return gm->levelWinPanel->active_in_hierarchy(); }, 10));
    run_seconds(0.3);
    EXPECT_NE(text("MissionSummary").find("Hits 1"), std::string::npos) << text("MissionSummary");
    screenshot("hud-result-win");

    restart(true, false, 0);
    if (HasFatalFailure()) return;
    fail_and_show([&] { gm->maxTime = 0.5f; }, "hud-result-time-over",
                  "Out of time: the clock ran down before the mission was done.");
    restart(true, false, 0);
    if (HasFatalFailure()) return;
    fail_and_show([&] { gm->PreFail("You ran over land mine"); }, "hud-result-mine",
                  "A land mine went off under the bus.");
    restart(true, false, 13);
    if (HasFatalFailure()) return;
    fail_and_show([&] { gm->maxTime = 0.5f; }, "hud-result-fire",
                  "The fire burned on: the fire station was not reached in time.");
    restart(false, true, 0);
    if (HasFatalFailure()) return;
    fail_and_show(
        [&] {
            for (int i = 0; i < 8; ++i) {
                gm->GameHitOver();
                run_seconds(0.6);
            }
        },
        "hud-result-too-many-hits", "Too many hits: knock number 8 ended the mission.");
}

// With ads on: the interstitial over a mission shows nothing of the game behind it.
class InterstitialWindowTest : public HudWindowTest {
  protected:
    void adjust_options() override {}
};

TEST_F(InterstitialWindowTest, TheInterstitialHidesTheGameWhole) {
    ASSERT_TRUE(reach_scene(1));
    MainMeny::career = true;
    MainMeny::Parking = false;
    game().load_scene(2);
    ASSERT_TRUE(reach_scene(2, 10));
    run_seconds(4);
    game().scene().all<GameManager>().front()->StartGame();
    run_seconds(1);
    game().ads().show_interstitial();
    app->step(1.0 / 30);
    desktop::Bitmap shot = screenshot("hud-interstitial-over-driving");
    // A band across the upper part of the screen, clear of the ad's words, its tag and its close
    // button: the ad's own background alone.
    const int y0 = shot.height / 8, y1 = shot.height / 5;
    int other = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = shot.width / 8; x < shot.width * 7 / 8; ++x)
            other += !pixels::near(shot.at(x, y), engine::Color::rgb(0x0B1220), 2);
    EXPECT_EQ(other, 0) << "the game shows through the interstitial";
}

}  // namespace
