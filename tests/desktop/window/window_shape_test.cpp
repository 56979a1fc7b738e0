// The window keeps the size the player gives it: portrait scenes in a centred frame, landscape
// scenes filling it, full screen and back, a minimum size, backgrounds to the edges.
#include <SDL.h>

#include "desktop/house_ads.h"
#include "desktop/window/window_fixture.h"
#include "platform/render/camera.h"

namespace {

using engine::Color;
using engine::Rect;

class ShapeWindowTest : public WindowTest {
  protected:
    std::pair<int, int> window_size() {
        int w = 0, h = 0;
        SDL_GetWindowSize(app->window(), &w, &h);
        return {w, h};
    }
    void reach(int scene) {
        game().load_scene(scene);
        ASSERT_TRUE(reach_scene(scene, 5)) << scene;
        if (auto* cover = find("loadingscreen")) {
            ASSERT_TRUE(run_until([&] { return !cover->active_in_hierarchy(); }, 10));
        }
        run_seconds(0.5);
    }
};

// Menu, puzzle level select, puzzle level and back: the window stays as sized; the portrait
// scenes stand in a centred 9:16 frame with their background on both sides.
TEST_F(ShapeWindowTest, PortraitSceneIsFramedInsideTheWindowThePlayerSized) {
    size_window(1100, 700);
    ASSERT_TRUE(reach_scene(1));
    for (int scene : {3, 4}) {
        reach(scene);
        EXPECT_EQ(window_size(), std::make_pair(1100, 700)) << "scene " << scene;
        EXPECT_TRUE(game().screen().portrait());
        Rect f = app->frame();
        EXPECT_FLOAT_EQ(f.h, 700);
        EXPECT_FLOAT_EQ(f.w, 394);
        EXPECT_FLOAT_EQ(f.x, 353);
        EXPECT_EQ(game().screen().width, 394);
        EXPECT_EQ(game().screen().height, 700);
        desktop::Bitmap shot = screenshot(scene == 3 ? "portrait-select-in-landscape-window"
                                                     : "portrait-level-in-landscape-window");
        ASSERT_EQ(shot.width, 1100);
        // The sides show the scene's background (as at the frame's top corner), above the banner;
        // the frame shows the scene.
        desktop::Rgb corner = shot.at(static_cast<int>(f.x) + 2, 2);
        Color background{corner.r / 255.0f, corner.g / 255.0f, corner.b / 255.0f, 1};
        EXPECT_GT(pixels::share_near(shot, {0, 0, f.x - 2, 600}, background, 4), 0.99);
        EXPECT_GT(
            pixels::share_near(shot, {f.x + f.w + 2, 0, 1100 - f.x - f.w - 2, 600}, background, 4),
            0.99);
        EXPECT_LT(pixels::share_near(shot, f, background, 4), 0.9) << "empty frame";
    }
    // A click lands where the button is drawn inside the frame.
    reach(3);
    click("LevelPanel/Level 1");
    EXPECT_TRUE(reach_scene(4, 5)) << "the click missed the level button in the frame";
    reach(3);
    press_key(SDLK_ESCAPE);  // the level select's way back to the menu
    ASSERT_TRUE(reach_scene(1, 10));
    run_seconds(0.5);
    EXPECT_EQ(window_size(), std::make_pair(1100, 700));
    EXPECT_FALSE(game().screen().portrait());
    EXPECT_FLOAT_EQ(app->frame().w, 1100);
    EXPECT_EQ(game().screen().width, 1100);
}

TEST_F(ShapeWindowTest, FullScreenAndBackRestoreThePlayersSize) {
    size_window(1000, 640);
    for (int scene : {1, 3}) {
        reach(scene);
        press_key(SDLK_F11);
        ASSERT_TRUE(app->fullscreen());
        run_seconds(0.3);
        press_key(SDLK_F11);
        ASSERT_FALSE(app->fullscreen());
        run_until([&] { return window_size() == std::make_pair(1000, 640); }, 3);
        EXPECT_EQ(window_size(), std::make_pair(1000, 640)) << "scene " << scene;
    }
}

// The window cannot be made smaller than the size at which the texts stay readable.
TEST_F(ShapeWindowTest, WindowHasAMinimumSizeAndTheTextsStayReadable) {
    ASSERT_TRUE(reach_scene(1));
    SDL_SetWindowSize(app->window(), 400, 300);
    run_seconds(0.3);
    auto [w, h] = window_size();
    EXPECT_GE(w, 800);
    EXPECT_GE(h, 600);
    // The smallest canvas text of the menu is 16 units: at least 10 pixels.
    EXPECT_GE(game().screen().canvas_scale() * 16, 10.0f);
    reach(3);
    EXPECT_GE(game().screen().canvas_scale() * 26, 12.0f);
}

// A wide window shows more of the backdrop: the sky to both edges, the road across the whole
// width, the towers inside the window; the panels stay in the middle.
TEST_F(ShapeWindowTest, BackdropFillsAWideWindow) {
    size_window(1900, 640);
    ASSERT_TRUE(reach_scene(1));
    ASSERT_TRUE(run_until([&] { return !find("FadeImage")->active_in_hierarchy(); }, 10));
    desktop::Bitmap shot = screenshot("menu-wide-window");
    Color sky = find("Backdrop/Sky")->get<engine::Image>()->color;
    Color road = find("Backdrop/Road")->get<engine::Image>()->color;
    EXPECT_GT(pixels::share_near(shot, {0, 90, 30, 60}, sky, 6), 0.95);
    EXPECT_GT(pixels::share_near(shot, {1870, 90, 30, 60}, sky, 6), 0.95);
    Rect r = canvas_rect("Backdrop/Road");
    engine::Vec2 tl = window_point({r.x, r.y});
    float s = game().screen().canvas_scale();
    EXPECT_NEAR(tl.x, 0, 1);
    EXPECT_NEAR(r.w * s, 1900, 1);
    // Road colour at both ends of the road (between lane marks: just above them).
    for (float x : {4.0f, 1890.0f})
        EXPECT_GT(pixels::share_near(shot, {x, tl.y + 4 * s, 6, 20 * s}, road, 8), 0.9) << x;
    for (int i = 0; i < 9; ++i) {
        Rect t = canvas_rect("Backdrop/Tower " + std::to_string(i));
        engine::Vec2 a = window_point({t.x, t.y}), b = window_point({t.x + t.w, t.y + t.h});
        EXPECT_GE(a.x, 0) << "tower " << i;
        EXPECT_LE(b.x, 1900) << "tower " << i;
    }
    engine::Vec2 play = window_point(canvas_rect("MainPanel/PlayButton").center());
    EXPECT_NEAR(play.x, 950, 1);
}

}  // namespace
