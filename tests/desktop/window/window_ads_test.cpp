// The house ads in the window: beside the dialogs, within a portrait frame, their words inside
// their own boxes.
#include <SDL.h>

#include "desktop/house_ads.h"
#include "desktop/window/window_fixture.h"

namespace {

using engine::Color;
using engine::Rect;

class AdsWindowTest : public WindowTest {
  protected:
    void reach_menu() {
        ASSERT_TRUE(reach_scene(1)) << "the menu never came";
        ASSERT_TRUE(run_until(
            [&] { return find("FadeImage") && !find("FadeImage")->active_in_hierarchy(); }, 10));
    }
    Rect on_window(Rect canvas) {
        engine::Vec2 tl = window_point({canvas.x, canvas.y});
        float s = game().screen().canvas_scale();
        return {tl.x, tl.y, canvas.w * s, canvas.h * s};
    }
    desktop::HouseAds::Layout layout() {
        return desktop::HouseAds::layout(game().screen().visible_canvas());
    }
    static bool overlap(Rect a, Rect b) {
        return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
    }
    // Pixels near white (the ads' words) inside a window rectangle.
    static int ink(const desktop::Bitmap& b, Rect r) {
        int n = 0;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.h); ++y)
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.w); ++x)
                if (x >= 0 && y >= 0 && x < b.width && y < b.height) {
                    desktop::Rgb c = b.at(x, y);
                    n += c.r > 150 && c.g > 150 && c.b > 150;
                }
        return n;
    }
};

// The settings and the quit dialog open with the box ad, which stands clear of them, in the
// window's usual shape and in a narrow one.
TEST_F(AdsWindowTest, BoxAdCoversNoDialog) {
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{800, 720}}) {
        size_window(w, h);
        reach_menu();
        for (auto [button, dialog, close] :
             {std::tuple{"SettingsButton", "settingPanel/Box", "settingPanel/Box/CloseButton"},
              std::tuple{"QuitButton", "quitPanel/Box", "quitPanel/Box/NoButton"}}) {
            click(std::string("MainPanel/") + button);
            ASSERT_TRUE(app->ads().rect_shown()) << button;
            Rect box = on_window(layout().rect_box);
            Rect panel = on_window(canvas_rect(dialog));
            EXPECT_FALSE(overlap(box, panel)) << dialog << " in " << w << "x" << h;
            EXPECT_GE(box.x, 0);
            if (std::string(button) == "SettingsButton") {
                desktop::Bitmap shot = screenshot("settings-with-box-ad-" + std::to_string(w));
                // The labels on the left of the dialog are drawn, not hidden under the ad.
                for (const char* label :
                     {"settingPanel/Box/Music/Label", "settingPanel/Box/Controls/Label"}) {
                    Color c = find(label)->get<engine::Text>()->color;
                    EXPECT_GT(pixels::share_near(shot, on_window(canvas_rect(label)), c, 40), 0.02)
                        << label;
                }
            }
            click(close);
            EXPECT_FALSE(app->ads().rect_shown());
        }
        game().load_scene(1);
    }
}

// In a portrait scene's frame inside a wide window the interstitial's words keep inside the
// frame with a margin; the banner's words never run into its "Ad" label.
TEST_F(AdsWindowTest, AdWordsStayInsideTheirFrames) {
    size_window(800, 600);  // the smallest window: the narrowest portrait frame
    ASSERT_TRUE(reach_scene(1));
    game().load_scene(3);
    ASSERT_TRUE(reach_scene(3));
    run_seconds(0.5);
    Rect f = app->frame();
    ASSERT_LT(f.w, 400);
    const float s = game().screen().canvas_scale();

    game().ads().show_banner();
    app->step(1.0 / 30);
    desktop::Bitmap banner_shot = screenshot("banner-in-narrow-frame");
    Rect banner = on_window(layout().banner);
    // Between the "Ad" label (its two letters end well before 36 units) and the words' box.
    Rect gap{banner.x + 36 * s, banner.y + 6 * s, 18 * s, banner.h - 12 * s};
    EXPECT_EQ(ink(banner_shot, gap), 0) << "the banner's words run over its Ad label";
    EXPECT_GT(ink(banner_shot, banner), 20) << "no words on the banner";

    game().ads().show_interstitial();
    app->step(1.0 / 30);
    desktop::Bitmap shot = screenshot("interstitial-in-portrait-frame");
    // The middle half of the frame's height, where the words stand.
    const float top = f.y + f.h * 0.25f, height = f.h * 0.5f;
    EXPECT_GT(ink(shot, {f.x, top, f.w, height}), 50) << "no words";
    EXPECT_EQ(ink(shot, {0, top, f.x + 16 * s, height}), 0) << "words at the frame's left edge";
    EXPECT_EQ(ink(shot, {f.x + f.w - 16 * s, top, 800 - (f.x + f.w - 16 * s), height}), 0)
        << "words at the frame's right edge";
}

}  // namespace
