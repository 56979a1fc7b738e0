// Commands of the puzzle play scene: the board as a grid string, and sliding a block the way a
// finger does it, through the pointer, the gesture detector and the block's drag behaviour.
#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>

#include "app/arguments.h"
#include "app/runner.h"
#include "platform/render/camera.h"
#include "platform/render/sprite.h"
#include "platform/ui/gestures.h"
#include "puzzle/BlockMovement.h"
#include "puzzle/GameController.h"
#include "puzzle/board_text.h"
#include "shell/scene_index.h"

namespace automation {

namespace {

using engine::PointerEvent;
using engine::Vec2;
using engine::Vec3;

// The running play scene's controller, or why there is none.
GameController* play_controller(Runner& r, std::string& why) {
    engine::Engine& e = r.engine();
    if (!e.has_scene() || e.scene().index() != scene_index::PuzzlePlay) {
        why = "the puzzle play scene is not running";
        return nullptr;
    }
    GameController* controller = GameController::Instance.get();
    if (!controller) why = "the puzzle play scene has not started yet";
    return controller;
}

std::optional<std::string> grid_string(const Args& a) {
    ParsedBoard parsed = ParseGridString(a[0].text);
    if (!parsed.board) return "not a board: " + parsed.error;
    return std::nullopt;
}

std::optional<std::string> block_and_cell(const Args& a) {
    // 36 cells hold at most 18 blocks.
    if (auto e = check_whole(a[0], 0, Board::Width * Board::Height / 2 - 1, "a block index"))
        return e;
    return check_whole(a[1], 0, Board::Width - 1, "a row or column");
}

// Drives one finger over the play scene's screen.
class Finger {
  public:
    Finger(Runner& r, engine::Camera& cam) : r_(r), cam_(cam) {}

    Vec2 canvas_of(Vec3 world) const {
        Vec3 sp = cam_.world_to_screen(world);
        return r_.engine().screen().screen_to_canvas({sp.x, sp.y});
    }
    Vec3 world_of(Vec2 canvas) const {
        Vec2 sp = r_.engine().screen().canvas_to_screen(canvas);
        Vec3 w = cam_.screen_to_world({sp.x, sp.y, 0});
        return {w.x, w.y, 0};
    }
    // Queues the event and runs one frame; false once the game has quit.
    bool at(PointerEvent::Type type, Vec2 canvas_point) {
        r_.pointer(type, canvas_point);
        return r_.run_frames(1);
    }

  private:
    Runner& r_;
    engine::Camera& cam_;
};

// slide I POS: touch block I's picture, start the swipe along its axis, hold the finger ahead of
// where the swipe started until the picture stands over POS, bring the finger back (so the
// release throws nothing) and lift it; then let the glide end.
Flow slide(Runner& r, const Args& a) {
    const int index = *parse_int(a[0].text);
    const int target = *parse_int(a[1].text);
    std::string why;
    if (!play_controller(r, why)) {
        r.set_failure(why);
        return Flow::Fail;
    }
    const auto slot = static_cast<std::size_t>(index);
    engine::Ref<engine::SceneObject> block =
        slot < GameController::gameObjs.size() ? GameController::gameObjs[slot] : nullptr;
    BlockMovement* drag = block ? block->get<BlockMovement>() : nullptr;
    auto* picture = block ? block->get<engine::SpriteRenderer>() : nullptr;
    engine::Camera* cam = engine::main_camera(r.engine().scene());
    if (!drag || !picture || !cam) {
        r.set_failure("the board has no block " + std::to_string(index));
        return Flow::Fail;
    }
    const bool horizontal = drag->thisBlock.IsHorizontal();
    const std::string axis_name = horizontal ? "column " : "row ";
    const float unit = GameController::BoxSize / 100.0f;
    const Vec2 corner = GameController::LeftTopPositon;
    // Where the picture stands, in cells along its axis (its reference point is its first cell).
    auto cell = [&]() -> float {
        if (!block) return -1;
        Vec3 p = block->position();
        return horizontal ? (p.x - corner.x) / unit : (corner.y - p.y) / unit;
    };
    const float kThere = 0.02f;  // of a cell
    if (std::fabs(cell() - static_cast<float>(target)) < kThere) return Flow::Continue;

    Finger finger(r, *cam);
    const Vec3 forward = horizontal ? Vec3{1, 0, 0} : Vec3{0, -1, 0};  // one cell further on
    const float towards = static_cast<float>(target) > cell() ? 1.0f : -1.0f;
    const Vec2 c = picture->world_bounds().center();
    const Vec2 touch = finger.canvas_of({c.x, c.y, 0});
    Vec2 step = finger.canvas_of(Vec3{c.x, c.y, 0} + forward * towards) - touch;
    float len = std::sqrt(step.x * step.x + step.y * step.y);
    step = step * (1.0f / len);
    // Just past the distance at which a swipe starts, still on the picture.
    const Vec2 anchor = touch + step * (engine::GestureDetector::kSwipeStartDistance * 1.5f);
    const Vec3 anchor_world = finger.world_of(anchor);

    if (!finger.at(PointerEvent::Type::Down, touch)) return Flow::Quit;
    if (!finger.at(PointerEvent::Type::Move, anchor)) return Flow::Quit;

    // Each frame the block creeps a thirtieth of the finger's lead; lead it by just what is left,
    // up to a cell and a half, so it comes to rest over the target.
    const int limit = r.frames_for(5.0);
    const int patience = r.frames_for(0.5);
    int still = 0;
    float last = cell();
    for (int f = 0; f < limit && still < patience; ++f) {
        float left = static_cast<float>(target) - cell();
        if (std::fabs(left) < kThere) break;
        float lead = std::clamp(left * unit * 30.0f, -1.5f, 1.5f);
        if (!finger.at(PointerEvent::Type::Move, finger.canvas_of(anchor_world + forward * lead)))
            return Flow::Quit;
        float now = cell();
        still = std::fabs(now - last) < 1e-4f ? still + 1 : 0;
        last = now;
    }
    const float reached = cell();
    if (!finger.at(PointerEvent::Type::Move, anchor)) return Flow::Quit;
    if (!finger.at(PointerEvent::Type::Up, anchor)) return Flow::Quit;
    for (int f = 0; f < r.frames_for(1.0) && block && drag->LerpStart; ++f)
        if (!r.run_frames(1)) return Flow::Quit;

    if (std::fabs(reached - static_cast<float>(target)) >= kThere) {
        r.set_failure("block " + std::to_string(index) + " did not get to " + axis_name +
                      std::to_string(target) + " (it stopped at " + axis_name +
                      std::to_string(static_cast<int>(std::lround(reached))) + ")");
        return Flow::Fail;
    }
    if (block && drag->LerpStart) {
        r.set_failure("block " + std::to_string(index) + " is still gliding (is the game paused?)");
        return Flow::Fail;
    }
    return Flow::Continue;
}

}  // namespace

void register_puzzle_commands(CommandTable& t) {
    t.action("print board", {0, 0, nullptr, [](Runner& r, const Args&) {
                                 std::string why;
                                 if (!play_controller(r, why)) {
                                     r.set_failure(why);
                                     return Flow::Fail;
                                 }
                                 r.out() << ToGridString(GameController::GameBoard) << "\n";
                                 return Flow::Continue;
                             }});
    t.condition("board", {1, 1, grid_string, [](Runner& r, const Args& a) {
                              std::string want = ToGridString(*ParseGridString(a[0].text).board);
                              std::string why;
                              if (!play_controller(r, why)) return Check{false, want, why};
                              std::string now = ToGridString(GameController::GameBoard);
                              return Check{now == want, want, now};
                          }});
    t.action("slide", {2, 2, block_and_cell, slide});
}

}  // namespace automation
