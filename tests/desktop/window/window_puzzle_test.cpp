// The puzzle game in the window: level select and a level reached by real SDL clicks, the grid
// drawn where it stands, and a block dragged with real SDL mouse events.
#include <SDL.h>

#include <cmath>
#include <fstream>

#include "desktop/window/child_process.h"
#include "desktop/window/window_fixture.h"
#include "platform/render/camera.h"
#include "platform/render/sprite.h"
#include "puzzle/GameController.h"
#include "puzzle/board_text.h"

namespace {

using engine::Color;
using engine::Vec2;
using engine::Vec3;

class PuzzleWindowTest : public WindowTest {
  protected:
    // Menu, puzzle button, the first level: every step a click where the button stands.
    void reach_first_level() {
        // A player who plays the puzzle in a tall window: the level's frame is 720x1280 in it.
        size_window(800, 1280);
        ASSERT_TRUE(reach_scene(1));
        ASSERT_TRUE(run_until(
            [&] { return find("FadeImage") && !find("FadeImage")->active_in_hierarchy(); }, 10));
        click("PuzzleButton");
        ASSERT_TRUE(reach_scene(3)) << "no level select";
        ASSERT_TRUE(run_until([&] { return !find("loadingscreen")->active_in_hierarchy(); }, 10));
        select_screenshot = screenshot("puzzle-select");
        click("LevelPanel/Level 1");
        ASSERT_TRUE(reach_scene(4)) << "no puzzle level";
        ASSERT_TRUE(run_until([&] { return GameController::Instance.get() != nullptr; }, 5));
        run_seconds(2.0, 1.0 / 60);
    }

    // The window point over a world point, seen through the scene's camera.
    Vec2 window_of(Vec3 world) {
        Vec3 s = engine::main_camera(game().scene())->world_to_screen(world);
        return frame_to_window({s.x, s.y});
    }
    Vec2 canvas_of(Vec3 world) {
        Vec3 s = engine::main_camera(game().scene())->world_to_screen(world);
        return game().screen().screen_to_canvas({s.x, s.y});
    }

    static Color drawn_colour(const engine::SpriteRenderer& s) {
        Color a = s.picture.color, b = s.color;
        return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
    }

    // A tap of one finger (touch coordinates are fractions of the window).
    void tap_finger(Vec2 canvas) {
        Vec2 w = window_point(canvas);
        int width = 0, height = 0;
        SDL_GetWindowSize(app->window(), &width, &height);
        SDL_Event e{};
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = 7;
        e.tfinger.x = w.x / static_cast<float>(width);
        e.tfinger.y = w.y / static_cast<float>(height);
        e.tfinger.pressure = 1;
        e.type = SDL_FINGERDOWN;
        SDL_PushEvent(&e);
        app->step(1.0 / 60);
        e.type = SDL_FINGERUP;
        SDL_PushEvent(&e);
        app->step(1.0 / 60);
    }

    desktop::Bitmap select_screenshot;
};

// Touch plays as the mouse does; Escape leaves the level select and pauses or resumes a level.
TEST_F(PuzzleWindowTest, TouchAndEscapeWorkThePuzzleScreens) {
    ASSERT_TRUE(reach_scene(1));
    ASSERT_TRUE(run_until([&] { return !find("FadeImage")->active_in_hierarchy(); }, 10));
    tap_finger(canvas_rect("PuzzleButton").center());
    ASSERT_TRUE(reach_scene(3)) << "a tap on the puzzle button did nothing";
    ASSERT_TRUE(run_until([&] { return !find("loadingscreen")->active_in_hierarchy(); }, 10));
    press_key(SDLK_ESCAPE, 1.0 / 60);
    ASSERT_TRUE(reach_scene(1, 5)) << "Escape did not lead back to the menu";
    ASSERT_TRUE(run_until([&] { return !find("FadeImage")->active_in_hierarchy(); }, 10));
    tap_finger(canvas_rect("PuzzleButton").center());
    ASSERT_TRUE(reach_scene(3));
    ASSERT_TRUE(run_until([&] { return !find("loadingscreen")->active_in_hierarchy(); }, 10));
    tap_finger(canvas_rect("LevelPanel/Level 1").center());
    ASSERT_TRUE(reach_scene(4)) << "a tap on level 1 did nothing";
    run_seconds(1.0, 1.0 / 60);

    press_key(SDLK_ESCAPE, 1.0 / 60);
    EXPECT_TRUE(find("PausePanel")->active_in_hierarchy()) << "Escape did not pause";
    EXPECT_EQ(game().clock().time_scale, 0);
    screenshot("puzzle-paused");
    press_key(SDLK_ESCAPE, 1.0 / 60);
    EXPECT_FALSE(find("PausePanel")->active_in_hierarchy()) << "a second Escape did not resume";
    EXPECT_EQ(game().clock().time_scale, 1);
}

TEST_F(PuzzleWindowTest, LevelSelectAndLevelAreDrawnWithTheGridWhereItStands) {
    reach_first_level();
    EXPECT_TRUE(game().screen().portrait());
    EXPECT_EQ(game().screen().width, 720);
    EXPECT_EQ(game().screen().height, 1280);
    EXPECT_GT(pixels::distinct_colours(select_screenshot), 10) << "the level select is blank";

    desktop::Bitmap shot = screenshot("puzzle-level");
    ASSERT_EQ(shot.width, 800);
    ASSERT_EQ(shot.height, 1280);
    EXPECT_GT(pixels::distinct_colours(shot), 10);

    // Every free cell shows the cell's colour and every taken cell the colour of its block,
    // except where something else of the scene (the hint's ghost and arrow) lies over it.
    const std::string board = ToGridString(GameController::GameBoard);
    ASSERT_EQ(board.size(), 36u);
    const float unit = GameController::BoxSize / 100.0f;
    const Vec2 corner = GameController::LeftTopPositon;
    std::vector<engine::SpriteRenderer*> grid_parts;
    for (auto* o : {find("Board")}) grid_parts.push_back(o->get<engine::SpriteRenderer>());
    for (auto& block : GameController::gameObjs)
        grid_parts.push_back(block->get<engine::SpriteRenderer>());
    int checked = 0;
    for (int row = 0; row < 6; ++row) {
        for (int column = 0; column < 6; ++column) {
            const char c = board[static_cast<std::size_t>(row * 6 + column)];
            engine::SceneObject* cell =
                find("Board/Cell " + std::to_string(row) + std::to_string(column));
            ASSERT_NE(cell, nullptr);
            Color want = drawn_colour(*cell->get<engine::SpriteRenderer>());
            if (c != '.') {
                std::size_t index = c == 'x' ? 0 : static_cast<std::size_t>(c - 'a' + 1);
                ASSERT_LT(index, GameController::gameObjs.size());
                want =
                    drawn_colour(*GameController::gameObjs[index]->get<engine::SpriteRenderer>());
            }
            // A point a quarter cell from the cell's centre, clear of any glyph.
            Vec3 at{corner.x + unit * (static_cast<float>(column) + 0.25f),
                    corner.y - unit * (static_cast<float>(row) + 0.25f), 0};
            bool covered = false;
            for (auto* s : game().scene().all<engine::SpriteRenderer>()) {
                if (!s->visible || !s->object().active_in_hierarchy() ||
                    s == cell->get<engine::SpriteRenderer>())
                    continue;
                if (std::find(grid_parts.begin(), grid_parts.end(), s) != grid_parts.end())
                    continue;
                covered = covered || s->world_bounds().contains({at.x, at.y});
            }
            if (covered) continue;
            ++checked;
            Vec2 p = window_of(at);
            desktop::Rgb got = shot.at(static_cast<int>(p.x), static_cast<int>(p.y));
            EXPECT_TRUE(pixels::near(got, want, 16))
                << "cell " << row << "," << column << " ('" << c << "') drawn as " << int(got.r)
                << "," << int(got.g) << "," << int(got.b);
        }
    }
    EXPECT_GE(checked, 30) << "the grid is hidden";
}

// The same drag, as real SDL mouse events in the window and as the headless `drag` command,
// leaves the same board.
TEST_F(PuzzleWindowTest, DraggingABlockChangesTheBoardAsTheHeadlessDragDoes) {
    reach_first_level();
    const std::string before = ToGridString(GameController::GameBoard);

    // Blocks with a free cell next to them along their axis, each dragged one cell that way, until
    // the board changes (on the first level only the hinted block moves).
    std::vector<std::pair<Vec2, Vec2>> drags;
    const double seconds = 0.5;
    std::string after = before;
    for (std::size_t i = 0; i < GameController::gameObjs.size() && after == before; ++i) {
        const char letter = i == 0 ? 'x' : static_cast<char>('a' + i - 1);
        auto* sprite = GameController::gameObjs[i]->get<engine::SpriteRenderer>();
        engine::Rect bounds = sprite->world_bounds();
        const bool horizontal = bounds.w > bounds.h;
        int first = -1, last = -1, line = -1;
        for (int k = 0; k < 36; ++k) {
            if (before[static_cast<std::size_t>(k)] != letter) continue;
            int along = horizontal ? k % 6 : k / 6;
            line = horizontal ? k / 6 : k % 6;
            if (first < 0) first = along;
            last = along;
        }
        auto free_at = [&](int along) {
            if (along < 0 || along > 5) return false;
            int k = horizontal ? line * 6 + along : along * 6 + line;
            return before[static_cast<std::size_t>(k)] == '.';
        };
        const int direction = free_at(last + 1) ? 1 : free_at(first - 1) ? -1 : 0;
        if (direction == 0) continue;
        const float unit = GameController::BoxSize / 100.0f;
        Vec2 c = bounds.center();
        Vec3 to = horizontal ? Vec3{c.x + unit * static_cast<float>(direction), c.y, 0}
                             : Vec3{c.x, c.y - unit * static_cast<float>(direction), 0};
        Vec2 from_canvas = canvas_of({c.x, c.y, 0}), to_canvas = canvas_of(to);
        Vec2 a{std::round(from_canvas.x), std::round(from_canvas.y)};
        Vec2 b{std::round(to_canvas.x), std::round(to_canvas.y)};
        drags.emplace_back(a, b);
        drag_canvas(a, b, seconds);
        run_seconds(1.5, 1.0 / 60);
        after = ToGridString(GameController::GameBoard);
    }
    screenshot("puzzle-after-drag");
    ASSERT_NE(after, before) << "no drag moved a block";

    // The headless game, the same way in, the same drag.
    std::ostringstream script;
    script
        << "until scene 1\nwait 5\nclick mini_game\nuntil scene 3\nwait 1\nclick select_Level 0\n"
        << "until scene 4\nwait 2\nexpect board \"" << before << "\"\n";
    for (const auto& [from, to] : drags)
        script << "drag " << from.x << " " << from.y << " " << to.x << " " << to.y << " " << seconds
               << "\nwait 1.5\n";
    script << "print board\n";
    auto file = dir.path() / "drag.zs";
    std::ofstream(file) << script.str();
    auto r = child_process::run({ZEPHYRAN_BINARY, "--headless", "--fresh", "--data-dir",
                                 (dir.path() / "headless").string(), file.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, after + "\n") << "window and headless drags disagree";
}

// The first level won by the mouse as its hint shows (block 1 up one cell, then a click on the
// car): the level-complete panel shows the moves, the fewest and the mark, over a dim layer.
TEST_F(PuzzleWindowTest, TheLevelCompletePanelShowsTheMovesAndTheMark) {
    reach_first_level();
    auto* block = GameController::gameObjs.at(1)->get<engine::SpriteRenderer>();
    const Vec2 c = block->world_bounds().center();
    const float unit = GameController::BoxSize / 100.0f;
    drag_canvas(canvas_of({c.x, c.y, 0}), canvas_of({c.x, c.y + unit, 0}), 0.5);
    run_seconds(1.0, 1.0 / 60);
    ASSERT_EQ(ToGridString(GameController::GameBoard).substr(0, 12), "....a.....a.")
        << "block 1 did not go up";
    EXPECT_EQ(find("MovesText")->get<engine::Text>()->text, "Moves 1");
    const Vec2 car = find("Player")->get<engine::SpriteRenderer>()->world_bounds().center();
    click_canvas(canvas_of({car.x, car.y, 0}));
    ASSERT_TRUE(run_until([&] { return find("Level_Complete_panel")->active_in_hierarchy(); }, 5));
    run_seconds(0.2, 1.0 / 60);
    EXPECT_EQ(find("ResultMoves")->get<engine::Text>()->text, "Moves 1");
    EXPECT_EQ(find("ResultBest")->get<engine::Text>()->text, "Par 1");
    EXPECT_TRUE(find("BestMark")->active_in_hierarchy());
    desktop::Bitmap shot = screenshot("puzzle-level-complete");
    EXPECT_GT(pixels::distinct_colours(shot), 10);
}

}  // namespace
