// The window from start-up to the menu hand-over: drawing, window behaviour, overlays, quitting.
#include <SDL.h>

#include "desktop/house_ads.h"
#include "desktop/window/window_fixture.h"
#include "platform/render/camera.h"
#include "platform/render/sprite.h"

namespace {

using engine::Color;

TEST_F(WindowTest, StartUpScreenShowsTitleOnItsBackground) {
    run_seconds(1.0);
    ASSERT_EQ(game().scene().index(), 0);
    // The studio card shows at once: its fade overlay starts clear.
    desktop::Bitmap shot = screenshot("startup");
    ASSERT_EQ(shot.width, 1280);
    ASSERT_EQ(shot.height, 720);
    EXPECT_GT(pixels::distinct_colours(shot), 8) << "the start-up screen is blank";

    // The title's letters in its colour where the title stands, over the background colour.
    engine::Rect title = canvas_rect("Title");
    engine::Vec2 tl = window_point({title.x, title.y});
    float s = game().screen().canvas_scale();
    engine::Rect on_screen{tl.x, tl.y, title.w * s, title.h * s};
    Color title_colour = find("Title")->get<engine::Text>()->color;
    Color background = find("Background")->get<engine::Image>()->color;
    double letters = pixels::share_near(shot, on_screen, title_colour, 20);
    EXPECT_GT(letters, 0.03) << "no title text drawn";
    EXPECT_LT(letters, 0.9);
    EXPECT_GT(pixels::share_near(shot, {0, 0, 1280, 100}, background), 0.95);
}

TEST_F(WindowTest, CanvasKeepsItsShapeInAResizedWindow) {
    SDL_SetWindowSize(app->window(), 1000, 800);
    run_until([&] { return game().screen().width == 1000 && game().screen().height == 800; }, 5);
    ASSERT_EQ(game().screen().width, 1000);
    desktop::Bitmap shot = screenshot("startup-resized");
    EXPECT_EQ(shot.width, 1000);
    // The canvas is 1000 wide and 562.5 high, centred: the title stays in the middle.
    engine::Vec2 centre = window_point({640, 360});
    EXPECT_NEAR(centre.x, 500, 1);
    EXPECT_NEAR(centre.y, 400, 1);
}

TEST_F(WindowTest, HouseAdsAreDrawnOverTheGameAndTakeThePointer) {
    run_seconds(0.2);
    game().ads().show_banner();
    app->step(1.0 / 30);
    desktop::Bitmap shot = screenshot("house-ad-banner");
    auto layout = desktop::HouseAds::layout(game().screen().reference_canvas());
    engine::Rect banner = layout.banner;
    // The banner's orange frame sits along its top edge.
    engine::Rect edge{banner.x + 20, banner.y, banner.w - 40, 2};
    EXPECT_GT(pixels::share_near(shot, edge, Color::rgb(0xF2A33A), 30), 0.8);

    game().ads().show_interstitial();
    app->step(1.0 / 30);
    click_canvas(layout.close_button.center());
    EXPECT_EQ(app->ads().full_screen(), desktop::HouseAds::FullScreen::Interstitial)
        << "closed before 2 s";
    run_seconds(2.1);
    click_canvas(layout.close_button.center());
    EXPECT_EQ(app->ads().full_screen(), desktop::HouseAds::FullScreen::None);
}

TEST_F(WindowTest, WindowCloseEndsTheGameAfterTheStoreIsWritten) {
    run_seconds(0.2);
    game().prefs().set_int("window-test", 7);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(app->step(1.0 / 30));
    app.reset();  // closes the window and the store
    options.fresh = false;
    open_app();
    EXPECT_EQ(game().prefs().get_int("window-test"), 7);
}

TEST_F(WindowTest, QualityLevelsPickRenderingPresets) {
    ASSERT_TRUE(reach_scene(1));
    ASSERT_TRUE(run_until([&] { return !find("FadeImage")->active_in_hierarchy(); }, 10));
    for (int level : {4, 2, 0}) {
        game().device().set_quality_level(level);
        app->step(1.0 / 30);
        EXPECT_EQ(app->render_samples(), level) << "quality " << level;
        desktop::Bitmap shot = screenshot("quality-" + std::to_string(level));
        EXPECT_GT(pixels::distinct_colours(shot), 20) << "quality " << level << " draws nothing";
    }
}

// Missions lead to the gameplay scene as it stands: it is drawn, whatever it holds.
TEST_F(WindowTest, EveryScenePlaysInTheWindow) {
    for (int scene : {2, 3, 4, 1}) {
        game().load_scene(scene);
        ASSERT_TRUE(reach_scene(scene, 5)) << scene;
        run_seconds(1.0);
        EXPECT_TRUE(app->step(1.0 / 30)) << "scene " << scene;
    }
}

TEST_F(WindowTest, F11TogglesFullScreen) {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_F11;
    SDL_PushEvent(&key);
    app->step(1.0 / 30);
    EXPECT_TRUE(app->fullscreen());
    SDL_PushEvent(&key);
    app->step(1.0 / 30);
    EXPECT_FALSE(app->fullscreen());
}

}  // namespace
