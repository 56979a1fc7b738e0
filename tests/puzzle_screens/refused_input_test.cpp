// A press or a drag the puzzle refuses is answered with a short shake of what was touched, never
// with nothing; what the game would allow does not shake, and a shake changes nothing but where
// the thing is drawn for a moment. Undo looks greyed while a press of it would change nothing.
#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/render/camera.h"
#include "platform/render/sprite.h"
#include "platform/ui/ui.h"
#include "puzzle/GameController.h"
#include "puzzle/MiniGameplayerpref.h"
#include "puzzle_game.h"

namespace {

using engine::PointerEvent;
using engine::Vec2;

// How far from its place the thing is drawn while `act` runs and over the 40 frames after: the
// widest swing, and where it ends up.
struct Swing {
    float widest = 0, last = 0;
};
Swing watch(PuzzleGame& g, const std::function<float()>& drawn_at,
            const std::function<void()>& act) {
    const float place = drawn_at();
    act();
    Swing s;
    for (int f = 0; f < 40; ++f) {
        g.frames(1);
        s.last = drawn_at() - place;
        s.widest = std::max(s.widest, std::abs(s.last));
    }
    return s;
}
// Where a UI element is drawn on the canvas (its left edge), and a block's picture (its left
// edge in the world, nudge included).
std::function<float()> ui_left(PuzzleGame& g, const std::string& name) {
    engine::SceneObject* o =
        name.find('/') == std::string::npos ? g.find(name) : g.engine().scene().find_path(name);
    EXPECT_NE(o, nullptr) << name;
    if (!o) return [] { return 0.0f; };
    engine::Ref<engine::SceneObject> ref = *o;
    return [ref] { return ref ? ref->get<engine::UiRect>()->canvas_rect().x : 0.0f; };
}
std::function<float()> block_left(int i) {
    return [i] {
        auto* s =
            GameController::gameObjs.at(static_cast<std::size_t>(i))->get<engine::SpriteRenderer>();
        return s->world_bounds().x + s->nudge.x;
    };
}

// A finger down on a block's picture and moved along it, as a drag starts.
void start_drag(PuzzleGame& g, int block) {
    auto* sprite =
        GameController::gameObjs.at(static_cast<std::size_t>(block))->get<engine::SpriteRenderer>();
    const Vec2 c = sprite->world_bounds().center();
    engine::Camera* cam = engine::main_camera(g.engine().scene());
    const engine::Vec3 sp = cam->world_to_screen({c.x, c.y, 0});
    const Vec2 at{sp.x, sp.y};
    g.engine().input().queue_pointer(PointerEvent::Type::Down, at);
    g.frames(1);
    g.engine().input().queue_pointer(PointerEvent::Type::Move, at + Vec2{0, -30});
}
void end_drag(PuzzleGame& g) {
    g.engine().input().queue_pointer(PointerEvent::Type::Up, g.engine().input().pointer_position());
    g.frames(20);
}

TEST(RefusedInput, ALockedLevelShakesAndStaysLocked) {
    PuzzleGame g;
    g.prefs().set_int("mini_levels", 2);
    g.open_level_select();
    g.seconds(5.1);  // the loading cover is gone
    const Swing s = watch(g, ui_left(g, "LevelPanel/Level 6"),
                          [&] { ASSERT_TRUE(g.run("tapon \"LevelPanel/Level 6\"")); });
    EXPECT_GT(s.widest, 4) << "the locked level did not shake";
    EXPECT_NEAR(s.last, 0, 1e-3) << "the level stays moved";
    EXPECT_EQ(g.scene(), 3);
    EXPECT_EQ(MiniGameplayerpref::_CURRENTLEVEL, 2);
    // An open level is not refused: it opens.
    ASSERT_TRUE(g.run("tapon \"LevelPanel/Level 2\"\nuntil scene 4 timeout 2"));
}

TEST(RefusedInput, UndoWithNothingToUndoShakesAndAMoveToUndoDoesNot) {
    PuzzleGame g;
    ASSERT_TRUE(g.play_level(2));
    const std::string board = g.board();
    const Swing refused = watch(g, ui_left(g, "Undo"), [&] { ASSERT_TRUE(g.run("tapon Undo")); });
    EXPECT_GT(refused.widest, 4) << "Undo with nothing to undo did not shake";
    EXPECT_NEAR(refused.last, 0, 1e-3);
    EXPECT_EQ(g.board(), board);

    ASSERT_TRUE(g.run("slide 3 0"));
    const Swing undone = watch(g, ui_left(g, "Undo"), [&] { ASSERT_TRUE(g.run("tapon Undo")); });
    EXPECT_EQ(undone.widest, 0) << "an Undo that undid shook";
    EXPECT_EQ(g.board(), board);
}

// The Undo button looks greyed whenever a press of it would change nothing, and in its own colour
// whenever there is a move to take back.
TEST(RefusedInput, UndoLooksGreyedExactlyWhileThereIsNothingToUndo) {
    PuzzleGame g;
    ASSERT_TRUE(g.play_level(2));
    auto looks_available = [&] {
        engine::SceneObject* undo = g.find("Undo");
        EXPECT_NE(undo, nullptr);
        const engine::Color c = undo ? undo->get<engine::Image>()->color : engine::Color{};
        // Greyed is a grey: hardly any colour between its channels.
        return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) > 0.2f;
    };
    struct Step {
        const char* what;
        const char* script;
        bool available;
    };
    const Step steps[] = {
        {"a fresh board", "frames 1", false},
        {"after a move", "slide 3 0\nframes 1", true},
        {"after a second move", "slide 4 1\nframes 1", true},
        {"with one of the two undone", "tapon Undo\nframes 1", true},
        {"with both undone", "tapon Undo\nframes 1", false},
        {"pressed with nothing to undo", "tapon Undo\nframes 1", false},
        {"after another move", "slide 3 0\nframes 1", true},
        {"after Reset", "click restartgmae\nuntil scene 4 timeout 1\nframes 2", false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        ASSERT_TRUE(g.run(step.script));
        EXPECT_EQ(looks_available(), step.available);
        EXPECT_EQ(GameController::PlayerMoves() > 0, step.available);
    }
}

// Level 1 starts guided: the hint shows block 1's move, so block 2 may not be dragged.
TEST(RefusedInput, ABlockTheHintDoesNotAllowShakesAndTheHintedOneMoves) {
    PuzzleGame g;
    ASSERT_TRUE(g.play_level(0));
    ASSERT_TRUE(g.run("until flag HintMode true timeout 1"));
    ASSERT_TRUE(g.block(1).isthiscurrHintObj);
    const std::string board = g.board();

    const Swing refused = watch(g, block_left(2), [&] { start_drag(g, 2); });
    end_drag(g);
    EXPECT_GT(refused.widest, 0.03f) << "the refused block did not shake";
    EXPECT_NEAR(refused.last, 0, 1e-5);
    EXPECT_FALSE(g.block(2).SwipeStart);
    EXPECT_EQ(g.board(), board);

    const Swing allowed = watch(
        g, [] { return GameController::gameObjs.at(1)->get<engine::SpriteRenderer>()->nudge.x; },
        [&] { start_drag(g, 1); });
    end_drag(g);
    EXPECT_EQ(allowed.widest, 0) << "the hinted block shook";
}

}  // namespace
