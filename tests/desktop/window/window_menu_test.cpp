// The main menu in the window, reached and worked with real SDL events.
#include <SDL.h>

#include "desktop/house_ads.h"
#include "desktop/window/window_fixture.h"

namespace {

using engine::Color;

class MenuWindowTest : public WindowTest {
  protected:
    // Start-up, the hand-over and the menu's fade: the menu as a player first sees it.
    void reach_menu() {
        ASSERT_TRUE(reach_scene(1)) << "the menu never came";
        ASSERT_TRUE(run_until(
            [&] { return find("FadeImage") && !find("FadeImage")->active_in_hierarchy(); }, 10));
    }
    engine::Rect window_rect(engine::Rect canvas) {
        engine::Vec2 tl = window_point({canvas.x, canvas.y});
        float s = game().screen().canvas_scale();
        return {tl.x, tl.y, canvas.w * s, canvas.h * s};
    }
};

TEST_F(MenuWindowTest, MainMenuDrawsItsTexts) {
    reach_menu();
    desktop::Bitmap shot = screenshot("main-menu");
    EXPECT_GT(pixels::distinct_colours(shot), 20) << "the menu is blank";
    // Each text is drawn in its colour inside its rect, and only partly covers it (letters, not a
    // filled box).
    for (const char* name :
         {"MainPanel/Title", "MainPanel/PlayButton/Text", "MainPanel/PuzzleButton/Text"}) {
        engine::SceneObject* o = find(name);
        ASSERT_NE(o, nullptr) << name;
        auto* text = o->get<engine::Text>();
        ASSERT_NE(text, nullptr) << name;
        double ink = pixels::share_near(shot, window_rect(o->get<engine::UiRect>()->canvas_rect()),
                                        text->color, 40);
        EXPECT_GT(ink, 0.02) << name << " \"" << text->text << "\" not drawn";
        EXPECT_LT(ink, 0.8) << name;
    }
}

TEST_F(MenuWindowTest, ButtonsRespondToTheMouseAndEscapeGoesBack) {
    reach_menu();
    // Hover lightens the button, as a pointer over it should.
    engine::SceneObject* play = find("MainPanel/PlayButton");
    ASSERT_NE(play, nullptr);
    engine::Rect r = play->get<engine::UiRect>()->canvas_rect();
    engine::Vec2 corner{r.x + 8, r.y + 8};  // on the button, clear of its label
    desktop::Bitmap before = app->screenshot();
    push_mouse(SDL_MOUSEMOTION, window_point(r.center()));
    app->step(1.0 / 30);
    EXPECT_TRUE(play->get<engine::Button>()->hovered);
    desktop::Bitmap hovered = app->screenshot();
    engine::Vec2 at = window_point(corner);
    desktop::Rgb a = before.at(static_cast<int>(at.x), static_cast<int>(at.y));
    desktop::Rgb b = hovered.at(static_cast<int>(at.x), static_cast<int>(at.y));
    EXPECT_GT(b.r + b.g + b.b, a.r + a.g + a.b) << "no hover feedback";

    click("MainPanel/PlayButton");
    EXPECT_TRUE(find("busPanel")->active_in_hierarchy());
    EXPECT_FALSE(find("MainPanel")->active_in_hierarchy());
    screenshot("garage");
    press_key(SDLK_ESCAPE);
    EXPECT_TRUE(find("MainPanel")->active_in_hierarchy()) << "Escape did not lead back";
    EXPECT_FALSE(find("busPanel")->active_in_hierarchy());
}

TEST_F(MenuWindowTest, SettingsAreKeptBetweenRuns) {
    reach_menu();
    click("SettingsButton");
    ASSERT_TRUE(find("settingPanel")->active_in_hierarchy());
    screenshot("settings");
    ASSERT_NE(find("soundOFfbtn"), nullptr);
    click("soundOFfbtn");
    EXPECT_EQ(game().prefs().get_float("sound"), 0.0f);
    EXPECT_EQ(game().audio().volume, 0.0f);
    app.reset();
    options.fresh = false;
    open_app();
    reach_menu();
    EXPECT_EQ(game().audio().volume, 0.0f) << "sound setting lost";
}

// The garage's video button plays the house video; watched to its end it pays 500 coins, closed
// early it pays nothing.
TEST_F(MenuWindowTest, RewardedVideoPaysOnlyWhenWatchedToTheEnd) {
    reach_menu();
    click("MainPanel/PlayButton");
    ASSERT_TRUE(find("busPanel")->active_in_hierarchy());
    auto layout = desktop::HouseAds::layout(game().screen().reference_canvas());
    const int cash = game().prefs().get_int("Cash");

    click("busPanel/watch_Video_coins");
    ASSERT_EQ(app->ads().full_screen(), desktop::HouseAds::FullScreen::Video);
    run_seconds(1);
    screenshot("rewarded-video");
    click_canvas(layout.close_button.center());
    EXPECT_EQ(app->ads().full_screen(), desktop::HouseAds::FullScreen::None);
    run_seconds(5);
    EXPECT_EQ(game().prefs().get_int("Cash"), cash);

    click("busPanel/watch_Video_coins");
    ASSERT_EQ(app->ads().full_screen(), desktop::HouseAds::FullScreen::Video);
    // Clicks on the game beneath do nothing while the video plays.
    click("busPanel/BackButton");
    EXPECT_TRUE(find("busPanel")->active_in_hierarchy());
    run_seconds(5.2);
    EXPECT_EQ(app->ads().full_screen(), desktop::HouseAds::FullScreen::None);
    EXPECT_EQ(game().prefs().get_int("Cash"), cash + 500);
}

TEST_F(MenuWindowTest, PuzzleButtonLeadsToThePuzzleGame) {
    reach_menu();
    click("PuzzleButton");
    EXPECT_TRUE(reach_scene(3)) << "the puzzle level select did not open";
}

}  // namespace
