// The menus and the puzzle as a player sees them in the window, at window shapes a player drags:
// a pop-up's dim over the whole window (the sides beside a portrait frame too), the puzzle's
// board across the frame's width, the level select with the player's own bests, the Reset
// question, and the garage's word when no video can be had. Each leaves its screenshot.
#include <SDL.h>

#include <string>
#include <utility>
#include <vector>

#include "desktop/house_ads.h"
#include "desktop/scene_drawer.h"
#include "desktop/window/window_fixture.h"
#include "platform/render/camera.h"
#include "platform/render/sprite.h"
#include "puzzle/GameController.h"

namespace {

using engine::Vec2;
using engine::Vec3;

class MenusLookWindowTest : public WindowTest {
  protected:
    void reach_menu() {
        ASSERT_TRUE(reach_scene(1));
        ASSERT_TRUE(run_until(
            [&] { return find("FadeImage") && !find("FadeImage")->active_in_hierarchy(); }, 10));
    }
    void reach_level_select() {
        reach_menu();
        click("PuzzleButton");
        ASSERT_TRUE(reach_scene(3)) << "no level select";
        ASSERT_TRUE(run_until([&] { return !find("loadingscreen")->active_in_hierarchy(); }, 10));
    }
    void reach_level(const std::string& button) {
        reach_level_select();
        click("LevelPanel/" + button);
        ASSERT_TRUE(reach_scene(4)) << "no puzzle level";
        ASSERT_TRUE(run_until([&] { return GameController::Instance.get() != nullptr; }, 5));
        run_seconds(1.0, 1.0 / 60);
    }
    // A world rectangle as window pixels, through the scene's camera.
    engine::Rect window_rect(engine::Rect world) {
        auto* cam = engine::main_camera(game().scene());
        Vec3 a = cam->world_to_screen({world.x, world.y, 0});
        Vec3 b = cam->world_to_screen({world.x + world.w, world.y + world.h, 0});
        Vec2 p = frame_to_window({std::min(a.x, b.x), std::min(a.y, b.y)});
        return {p.x, p.y, std::abs(b.x - a.x), std::abs(b.y - a.y)};
    }
    static int brightness(desktop::Rgb c) { return c.r + c.g + c.b; }
};

struct Shape {
    int width, height;
};

// Paused at each shape: the window's far sides are dimmed exactly as the frame's own background
// is, so no lighter band and no hard edge stand beside the frame.
TEST_F(MenusLookWindowTest, ThePauseDimCoversTheWholeWindowAtEveryShape) {
    size_window(1216, 684);
    reach_level("Level 1");
    const Shape shapes[] = {{1216, 684}, {1600, 600}, {1000, 900}};
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height));
        size_window(shape.width, shape.height);
        const engine::Rect frame = app->frame();
        ASSERT_GT(frame.x, 40) << "no sides beside the frame at this shape";
        const desktop::Bitmap before = app->screenshot();
        click("PauseButton");
        run_seconds(0.2, 1.0 / 60);
        ASSERT_TRUE(find("PausePanel")->active_in_hierarchy());
        const desktop::Bitmap shot = screenshot("puzzle-paused-" + std::to_string(shape.width) +
                                                "x" + std::to_string(shape.height));
        const int mid = shape.height / 2;
        // The sky inside the frame, just within its top-left corner, and the window's far sides.
        const desktop::Rgb inside =
            shot.at(static_cast<int>(frame.x) + 4, static_cast<int>(frame.y) + 4);
        for (int x : {3, shape.width / 2 - static_cast<int>(frame.w / 2) - 4, shape.width - 4}) {
            const desktop::Rgb side = shot.at(x, mid);
            EXPECT_NEAR(brightness(side), brightness(inside), 6)
                << "at x " << x << ": the side is dimmed differently from the frame";
            EXPECT_LT(brightness(side), brightness(before.at(x, mid)) * 6 / 10)
                << "at x " << x << ": the side is not dimmed";
        }
        click("Resume");
        run_seconds(0.2, 1.0 / 60);
    }
}

// The board and its exit span nearly the whole width of the portrait frame, inside it, with the
// level's words above and the buttons below clear of it.
TEST_F(MenusLookWindowTest, TheBoardFillsTheFramesWidth) {
    size_window(1216, 684);
    reach_level("Level 1");
    const engine::Rect frame = app->frame();
    const engine::Rect board =
        window_rect(find("Board")->get<engine::SpriteRenderer>()->world_bounds());
    const engine::Rect exit =
        window_rect(find("Exit")->get<engine::SpriteRenderer>()->world_bounds());
    screenshot("puzzle-board-wide");
    EXPECT_GT(board.w, 0.9f * frame.w)
        << "the board is " << board.w << " of a " << frame.w << "-pixel frame";
    EXPECT_GE(board.x, frame.x);
    EXPECT_LE(exit.x + exit.w, frame.x + frame.w);
    const float scale = game().screen().canvas_scale();
    auto window_of_canvas = [&](const std::string& name) {
        engine::Rect r = canvas_rect(name);
        Vec2 p = window_point({r.x, r.y});
        return engine::Rect{p.x, p.y, r.w * scale, r.h * scale};
    };
    const engine::Rect undo = window_of_canvas("Undo");
    const engine::Rect moves = window_of_canvas("MovesText");
    const engine::Rect tip = window_of_canvas("FirstLevelTip");
    EXPECT_LT(board.y + board.h, tip.y) << "the level's words stand on the board";
    EXPECT_LT(tip.y + tip.h, undo.y) << "the level's words stand on the buttons";
    EXPECT_LT(moves.y + moves.h, board.y) << "the moves stand on the board";
}

TEST_F(MenusLookWindowTest, TheLevelSelectShowsThePlayersOwnBests) {
    size_window(1216, 684);
    game().prefs().set_int("mini_levels", 4);
    game().prefs().set_int("mini_best_0", 1);
    game().prefs().set_int("mini_best_1", 7);
    game().prefs().set_int("mini_best_2", 12);
    reach_level_select();
    screenshot("puzzle-select-own-bests");
    EXPECT_EQ(find("LevelPanel/Level 2/own")->get<engine::Text>()->text, "Best 7");
    EXPECT_TRUE(find("LevelPanel/Level 3/own")->active_in_hierarchy());
    EXPECT_FALSE(find("LevelPanel/Level 4/own")->active_in_hierarchy()) << "never solved";
    EXPECT_TRUE(find("LevelPanel/Level 1/best")->active_in_hierarchy()) << "level 1 in its par";
}

// A hint bought with the window's own rewarded video, then Reset: the question comes first.
TEST_F(MenusLookWindowTest, ResetAsksBeforeDroppingAPaidHint) {
    size_window(1216, 684);
    game().prefs().set_int("mini_levels", 2);
    reach_level("Level 3");
    click("hint");
    // The video plays out, then the hint's solver (on a worker thread) finds the way: on a busy
    // machine the worker may take many frames.
    ASSERT_TRUE(run_until([&] { return GameController::HintMode; },
                          desktop::HouseAds::kVideoSeconds + 60, 1.0 / 30));
    run_seconds(0.3, 1.0 / 60);
    click("restartgmae");
    run_seconds(0.2, 1.0 / 60);
    ASSERT_TRUE(find("ResetConfirm")->active_in_hierarchy());
    screenshot("puzzle-reset-confirm");
    click("KeepHint");
    run_seconds(0.2, 1.0 / 60);
    EXPECT_FALSE(find("ResetConfirm")->active_in_hierarchy());
    EXPECT_TRUE(GameController::HintMode);
}

class NoVideoWindowTest : public MenusLookWindowTest {
  protected:
    void adjust_options() override { options.no_ads = true; }
};

// With ads off there is no video: the garage's coin offer says so where it can be read.
TEST_F(NoVideoWindowTest, TheGaragesVideoButtonSaysNoVideoCanBeHad) {
    reach_menu();
    click("PlayButton");
    run_seconds(0.2);
    click("busPanel/watch_Video_coins");
    run_seconds(0.2);
    ASSERT_TRUE(find("VideoNotice")->active_in_hierarchy());
    screenshot("garage-no-video");
    // Under the header, clear of the bus's bars and of every button.
    const engine::Rect notice = canvas_rect("VideoNotice");
    std::vector<engine::Button*> buttons;
    find("busPanel")->collect_in_children(buttons, false);
    std::vector<std::pair<std::string, engine::Rect>> kept_clear;
    for (engine::Button* b : buttons)
        kept_clear.emplace_back(b->object().name, b->object().get<engine::UiRect>()->canvas_rect());
    kept_clear.emplace_back("the bars", canvas_rect("busPanel/busStatsImage"));
    for (const auto& [what, r] : kept_clear)
        EXPECT_FALSE(r.x < notice.x + notice.w && notice.x < r.x + r.w &&
                     r.y < notice.y + notice.h && notice.y < r.y + r.h)
            << "the notice stands over " << what;
    EXPECT_EQ(game().prefs().get_int("Cash"), 0);
    run_seconds(2.2);
    EXPECT_FALSE(find("VideoNotice")->active_in_hierarchy());
}

}  // namespace

namespace {

// A notice in the garage (F9's word on the demo here) stands clear of the garage's buttons and
// of the price, at every shape of window.
TEST_F(MenusLookWindowTest, NoticesStandClearOfTheGaragesButtonsAtEveryShape) {
    reach_menu();
    click("PlayButton");
    run_seconds(0.2);
    ASSERT_TRUE(find("busPanel")->active_in_hierarchy());
    const Shape shapes[] = {{1280, 720}, {1920, 1080}, {1024, 768}, {1800, 720}, {1200, 900}};
    for (const Shape& shape : shapes) {
        const std::string name = std::to_string(shape.width) + "x" + std::to_string(shape.height);
        SCOPED_TRACE(name);
        size_window(shape.width, shape.height);
        press_key(SDLK_F9);
        ASSERT_FALSE(app->notice().empty());
        screenshot("garage-notice-" + name);
        const engine::Rect notice = desktop::notice_box(game().screen().visible_canvas());
        std::vector<engine::Button*> buttons;
        find("busPanel")->collect_in_children(buttons, false);
        ASSERT_FALSE(buttons.empty());
        std::vector<std::pair<std::string, engine::Rect>> kept_clear;
        for (engine::Button* b : buttons)
            kept_clear.emplace_back(b->object().name,
                                    b->object().get<engine::UiRect>()->canvas_rect());
        for (const char* other : {"busPanel/PriceRow", "busPanel/busStatus"})
            kept_clear.emplace_back(other, canvas_rect(other));
        for (const auto& [what, r] : kept_clear)
            EXPECT_FALSE(r.x < notice.x + notice.w && notice.x < r.x + r.w &&
                         r.y < notice.y + notice.h && notice.y < r.y + r.h)
                << "the notice stands over " << what;
        run_seconds(3.2);  // the notice goes
    }
}

// The notice the share button brings stands above the banner, clear of the menu's buttons.
TEST_F(MenusLookWindowTest, TheShareNoticeStandsClearOfTheMenusButtons) {
    reach_menu();
    click("ShareButton");
    ASSERT_TRUE(run_until([&] { return !app->notice().empty(); }, 3));
    screenshot("menu-share-notice");
    const engine::Rect notice = desktop::notice_box(game().screen().visible_canvas());
    for (const char* name : {"PuzzleButton", "ShareButton", "PrivacyButton"}) {
        const engine::Rect b = canvas_rect(name);
        EXPECT_LT(b.y + b.h, notice.y) << name << " runs under the notice";
    }
}

}  // namespace
