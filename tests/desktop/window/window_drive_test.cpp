// Driving a career mission in the window: reached by clicks from the main menu, started from its
// intro, driven with real key events and with the on-screen wheel dragged by the mouse, paused by
// the pause button and by Escape, and seen in each time of day, in rain and at each quality
// preset (screenshots in build/<preset>/screenshots/).
#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#include "desktop/scene_drawer.h"
#include "desktop/window/career_fixture.h"
#include "desktop/world_renderer.h"
#include "missions/GameManager.h"
#include "platform/render/render_world.h"
#include "platform/vehicle/drive_controls.h"
#include "platform/vehicle/vehicle.h"

namespace {

using DriveWindowTest = CareerWindowTest;

// Speed shows that the engine responds, and the distance along the starting direction shows which
// way the bus went. The pause half then alternates the button and Escape, so each press depends on
// the state the previous one left.
TEST_F(DriveWindowTest, ACareerLevelFromTheMenuIsDrivenByKeysAndPausedByButtonAndEscape) {
    reach_level();
    // A failed ASSERT inside reach_level returns only from that helper. Without this check the
    // test would run on with `gm` still null.
    if (HasFatalFailure()) return;
    screenshot("career-intro");
    press("StartGame");
    run_seconds(0.5);
    ASSERT_NE(vehicle(), nullptr);
    engine::SceneObject& bus = vehicle()->object();
    const engine::Vec3 start = bus.position();
    // The bus's own forward axis, taken before it moves, so later turning cannot change the
    // direction measured against.
    const engine::Vec3 ahead = bus.rotation() * engine::Vec3{0, 0, 1};
    key(SDLK_UP, true);
    run_seconds(3);
    EXPECT_GT(vehicle()->speed_kmh(), 5) << "the up arrow does not drive";
    screenshot("career-driving-morning");
    key(SDLK_UP, false);
    key(SDLK_SPACE, true);
    run_seconds(2);
    key(SDLK_SPACE, false);
    // The dot product keeps only the part of the move along `ahead`: 4 units forward and 2
    // sideways count as 4, and reversing counts as negative.
    EXPECT_GT(engine::dot(bus.position() - start, ahead), 3) << "not driven forward";

    press("PausePress");
    EXPECT_TRUE(gm->levelPausePanel->active_in_hierarchy());
    EXPECT_LT(game().clock().time_scale, 0.001);
    screenshot("career-paused");
    press_key(SDLK_ESCAPE);
    EXPECT_FALSE(gm->levelPausePanel->active_in_hierarchy()) << "Escape did not resume";
    press_key(SDLK_ESCAPE);
    EXPECT_TRUE(gm->levelPausePanel->active_in_hierarchy()) << "Escape did not pause";
    // The third Escape resumes again, and the time scale must return to exactly 1.
    press_key(SDLK_ESCAPE);
    EXPECT_EQ(game().clock().time_scale, 1);
}

// F1's help stands over a held game, as a full-screen ad does: the intro's ten seconds wait for
// it, and Escape takes it away without pausing.
TEST_F(DriveWindowTest, TheHelpHoldsTheCareerIntroUntilItIsClosed) {
    reach_level();
    if (HasFatalFailure()) return;
    ASSERT_FALSE(gm->gameStart);
    press_key(SDLK_F1);
    const double held = game().clock().time;
    run_seconds(12);
    EXPECT_FALSE(gm->gameStart) << "the intro ran on under the help";
    EXPECT_EQ(game().clock().time, held);
    press_key(SDLK_ESCAPE);
    EXPECT_FALSE(gm->levelPausePanel->active_in_hierarchy()) << "Escape paused under the help";
    run_seconds(11);
    EXPECT_TRUE(gm->gameStart);
}

TEST_F(DriveWindowTest, TheSteeringWheelDraggedWithTheMouseTurnsTheBus) {
    reach_level();
    if (HasFatalFailure()) return;
    press("StartGame");
    press("setstering");
    auto controls_found = game().scene().all<engine::DriveControls>();
    ASSERT_FALSE(controls_found.empty());
    engine::DriveControls* controls = controls_found.front();
    engine::SceneObject* wheel = find("Vehicle_Canvas/mainController/SteeringWheel");
    ASSERT_NE(wheel, nullptr);
    ASSERT_TRUE(wheel->active_in_hierarchy());
    screenshot("career-steering-wheel");
    engine::Rect r = wheel->get<engine::UiRect>()->canvas_rect();
    // Held at its top and pulled round to the right: a clockwise turn steers right.
    engine::Vec2 top{r.x + r.w / 2, r.y + r.h * 0.1f}, right{r.x + r.w * 0.9f, r.y + r.h / 2};
    // The pointer is moved onto the rim before the press, as a real mouse would be.
    push_mouse(SDL_MOUSEMOTION, window_point(top));
    push_mouse(SDL_MOUSEBUTTONDOWN, window_point(top));
    app->step(1.0 / 30);
    // Ten small moves, one frame each, along the straight line from top to right. On a wheel 100
    // units wide at the origin they run from (50, 10) through (70, 30) to (90, 50), a quarter turn
    // about the centre, well over the 30 degrees expected.
    for (int i = 1; i <= 10; ++i) {
        push_mouse(SDL_MOUSEMOTION,
                   window_point(top + (right - top) * (static_cast<float>(i) / 10)));
        app->step(1.0 / 30);
    }
    EXPECT_GT(controls->wheel_degrees(), 30) << "the wheel did not turn";
    // Asks for the touch source alone, so steering from keys or the autopilot could not satisfy
    // this.
    EXPECT_GT(vehicle()->requested(engine::DriveSource::Touch).steer, 0.2f);
    screenshot("career-steering-wheel-turned");
    push_mouse(SDL_MOUSEBUTTONUP, window_point(right));
    app->step(1.0 / 30);
}

TEST_F(DriveWindowTest, TimesOfDayRainAndQualityPresetsAreDrawn) {
    reach_level();
    if (HasFatalFailure()) return;
    press("StartGame");
    run_seconds(1);
    auto& world = engine::render_world(game().scene());
    // Sums red, green and blue at every eighth pixel in both directions. The sum is not divided by
    // the pixel count, so only screenshots of equal size can be compared.
    auto brightness = [](const desktop::Bitmap& b) {
        long sum = 0;
        for (int y = 0; y < b.height; y += 8)
            for (int x = 0; x < b.width; x += 8) sum += b.at(x, y).r + b.at(x, y).g + b.at(x, y).b;
        return sum;
    };
    const long morning = brightness(screenshot("career-morning"));
    world.sky = gm->evening;
    const long evening = brightness(screenshot("career-evening"));
    // Night changes the scene's lights as well as its sky, and the frames run afterwards let the
    // switch take effect before the picture.
    gm->daylight->set_active(false);
    gm->lights->set_active(true);
    world.sky = gm->night;
    run_seconds(0.2);
    const long night = brightness(screenshot("career-night"));
    EXPECT_LT(evening, morning);
    EXPECT_LT(night, evening);
    // Daylight, lights and sky go back to morning before the rain starts, so the rain is the only
    // intended difference from the `morning` figure.
    gm->daylight->set_active(true);
    gm->lights->set_active(false);
    world.sky = gm->morning;
    gm->rain->set_active(true);
    run_seconds(1);
    const long rain = brightness(screenshot("career-rain"));
    EXPECT_LT(rain, morning) << "rain does not darken the light";
    EXPECT_GT(app->drawer().world_renderer()->last_frame().particles, 100);
    gm->rain->set_active(false);

    // Level 0 must draw with neither multisampling nor shadows, while 2 and 4 must have both. The
    // short run after each change gives the renderer frames at the new level before its figures
    // are read.
    for (int level : {0, 2, 4}) {
        game().device().set_quality_level(level);
        run_seconds(0.2);
        screenshot("career-quality-" + std::to_string(level));
        EXPECT_EQ(app->render_samples() > 0, level > 0);
        EXPECT_EQ(app->drawer().world_renderer()->last_frame().shadows, level > 0);
    }
}

TEST_F(DriveWindowTest, F1ShowsTheControlsAndF9HandsTheBusToTheDemoAndBack) {
    reach_level();
    if (HasFatalFailure()) return;
    const desktop::Bitmap before = screenshot("career-before-help");
    press_key(SDLK_F1);
    const desktop::Bitmap help = screenshot("controls-help");
    int changed = 0;
    // Compares one row of pixels, y = 360, at 220 points from x = 200 to 1076. More than 100 must
    // differ, so a small moving detail in the scene is not taken for the panel. Both screenshots
    // must be wider than 1076 and taller than 360 pixels.
    for (int x = 200; x < 1080; x += 4) changed += !(help.at(x, 360) == before.at(x, 360));
    EXPECT_GT(changed, 100) << "no help panel";
    press_key(SDLK_F1);

    // The demo starts the mission itself and drives to the first objective.
    press_key(SDLK_F9);
    // StartGame is not pressed in this test, so the vehicle may be null at first and is checked
    // before its speed is read.
    ASSERT_TRUE(run_until([&] { return vehicle() && vehicle()->speed_kmh() > 5; }, 25))
        << "the demo did not drive";
    screenshot("career-demo");
    press_key(SDLK_F9);
    // A default DriveInput means the autopilot requests nothing, so handing back control has also
    // cleared its last input.
    EXPECT_EQ(vehicle()->requested(engine::DriveSource::Autopilot), engine::DriveInput{})
        << "the autopilot still holds the pedals";
}

// Not part of the suite (run with --gtest_also_run_disabled_tests): what a player sees in each
// career level's first seconds, its intro and then the demo driving, as screenshots
// level-NN-intro.png and level-NN-driving.png. ZEPHYRAN_LEVELS limits how many (default 20).
TEST_F(DriveWindowTest, DISABLED_FirstSecondsOfEachCareerLevel) {
    const char* limit = std::getenv("ZEPHYRAN_LEVELS");
    // atoi gives 0 for text that is not a number, and the loop then visits no level.
    const int levels = limit ? std::atoi(limit) : 20;
    for (int level = 0; level < levels; ++level) {
        SCOPED_TRACE(level);
        game().prefs().set_int("levelComplete", 40);
        // The first pass uses the menu the program opens with; later passes come from a level and
        // must load scene 1 again.
        if (level > 0) {
            game().load_scene(1);
            ASSERT_TRUE(reach_scene(1));
        }
        ASSERT_TRUE(run_until([&] { return !find("FadeImage")->active_in_hierarchy(); }, 10));
        press("PlayPressed");
        press("SelectTruck");
        press("Pick_And_Drop_Selection");
        // When no button is shown for this level the tour ends quietly, without a failure.
        if (!button("Select_Level", level)) break;
        press("Select_Level", level);
        ASSERT_TRUE(reach_scene(2, 10));
        run_seconds(4);
        char name[32];
        // File names count from 1 and are padded to two digits: level 0 gives "level-01-intro".
        std::snprintf(name, sizeof name, "level-%02d-intro", level + 1);
        screenshot(name);
        press_key(SDLK_F9);
        run_seconds(8);
        std::snprintf(name, sizeof name, "level-%02d-driving", level + 1);
        screenshot(name);
        // F9 is a toggle, so the demo is switched off here to let the next pass's press switch it
        // on.
        press_key(SDLK_F9);
    }
}

}  // namespace
