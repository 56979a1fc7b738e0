/*
 * Turns gestures on a block into a move on the puzzle board. A touch that hits the block opens a
 * drag and fixes its limits from the free cells; swipes shift it within them; the release picks a
 * cell, writes it to the board model and starts a glide, which update() plays and then books as a
 * move. SwipeStart and LerpStart carry the state between these steps: swipes and releases count
 * only while the first is set and the second is not. The board, move list and hint mode are static
 * in GameController, shared by the blocks.
 */
#include "puzzle/BlockMovement.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/physics/physics2d.h"
#include "platform/render/camera.h"
#include "platform/ui/shake.h"
#include "puzzle/GameController.h"

namespace {
// World units per cell.
float Unit() {
    return GameController::BoxSize / 100.0f;
}

// Compares squared distance, so points closer than 0.00001 units are the same; this absorbs the
// rounding of the glide's arithmetic.
bool SamePoint(engine::Vec3 a, engine::Vec3 b) {
    return engine::squared_distance(a, b) < 1e-10f;
}
}  // namespace

float BlockMovement::GameTime() const {
    return static_cast<float>(engine().clock().time);
}

void BlockMovement::on_enable() {
    SwipeStart = false;
    auto& gestures = engine().input_system<engine::GestureDetector>();
    // The callbacks hold a bare this, so on_disable has to drop the subscription before the
    // component goes.
    subscription_ =
        gestures.subscribe(*this, {[this](const engine::Gesture& g) { On_SwipeStart(g); },
                                   [this](const engine::Gesture& g) { On_Swipe(g); },
                                   [this](const engine::Gesture& g) { On_SwipeEnd(g); }});
    SwitchOffBoxOfBlockZero();
}

void BlockMovement::on_disable() {
    subscription_.reset();
    SwitchOffBoxOfBlockZero();
}

// GameController names each block by its index, so "0" is the player's block. update() repeats the
// call, so a box switched on elsewhere goes off again at the next update.
void BlockMovement::SwitchOffBoxOfBlockZero() {
    if (object().name != "0") return;
    if (auto* box = object().get<engine::BoxCollider2D>()) box->set_enabled(false);
}

engine::Vec3 BlockMovement::GetTouchPoint() const {
    engine::Vec2 p = engine().input().pointer_position();
    engine::Camera* cam = engine::main_camera(scene());
    // Without a camera the raw pointer position is returned, in screen and not world units.
    if (!cam) return {p.x, p.y, 0};
    engine::Vec3 w = cam->screen_to_world({p.x, p.y, 0});
    return {w.x, w.y, 0};
}

void BlockMovement::On_SwipeStart(const engine::Gesture&) {
    engine::Camera* cam = engine::main_camera(scene());
    if (!cam) return;
    engine::Ray ray = cam->screen_point_to_ray(engine().input().pointer_position());
    auto hit = engine::Physics2D::raycast(scene(), {ray.origin.x, ray.origin.y},
                                          {ray.direction.x, ray.direction.y});
    // Each enabled block hears each gesture; this test leaves the drag to the one under the
    // pointer.
    if (!hit || &hit->collider->object() != &object()) return;
    if (GameController::CarHasLeft()) return;  // the car is driving through the exit row
    if (GameController::HintMode && !isthiscurrHintObj) {
        engine::Shake::play(object());  // the hint shows another block's move: this one says no
        return;
    }

    SwipeStart = true;
    currPos = object().position();
    startMouseTime = GameTime();
    engine::Vec3 touch = GetTouchPoint();
    startMousePos = {touch.x, touch.y};

    // Free cells become world limits around the starting place: with BoxSize 80, two free cells to
    // the right of x = 1.0 put Right at 2.6. Rows count downwards while y grows upwards, so Up
    // adds and Down subtracts.
    const Board::Movement m = GameController::GameBoard.CalculateMovement(thisblockId);
    const float box = GameController::BoxSize;
    Left = currPos.x - box * static_cast<float>(m.Left) / 100.0f;
    Right = currPos.x + box * static_cast<float>(m.Right) / 100.0f;
    Up = currPos.y + box * static_cast<float>(m.Up) / 100.0f;
    Down = currPos.y - box * static_cast<float>(m.Down) / 100.0f;
}

void BlockMovement::On_Swipe(const engine::Gesture& g) {
    if (!SwipeStart || LerpStart) return;
    engine::Vec3 pos = object().position();
    engine::Vec3 touch = GetTouchPoint();
    const bool vertical = !thisBlock.IsHorizontal();
    if (vertical &&
        (g.swipe == engine::SwipeDirection::Up || g.swipe == engine::SwipeDirection::Down)) {
        // Each event adds a thirtieth of the finger's whole distance from its starting point, not
        // of its latest step: 3 units away moves the block 0.1 per event until it meets a limit.
        float y = std::clamp(pos.y + (touch.y - startMousePos.y) / 30.0f, Down, Up);
        object().set_position({pos.x, y, 0});
    } else if (!vertical && (g.swipe == engine::SwipeDirection::Left ||
                             g.swipe == engine::SwipeDirection::Right)) {
        float x = std::clamp(pos.x + (touch.x - startMousePos.x) / 30.0f, Left, Right);
        object().set_position({x, pos.y, 0});
    }
}

void BlockMovement::On_SwipeEnd(const engine::Gesture&) {
    if (!SwipeStart || LerpStart) return;
    float dt = GameTime() - startMouseTime;
    // The division below needs a positive time, and a touch can start and end at the same clock
    // reading.
    if (!(dt > 0)) dt = 0.1f;
    const bool vertical = !thisBlock.IsHorizontal();
    engine::Vec3 touch = GetTouchPoint();
    engine::Vec3 pos = object().position();
    float d = vertical ? touch.y - startMousePos.y : touch.x - startMousePos.x;
    // Used as a distance: 4 units in 0.2 s is 20 per second, which throws the block 2 units
    // further before clamping.
    speed = d / dt / 10.0f;
    float landing =
        vertical ? std::clamp(pos.y + speed, Down, Up) : std::clamp(pos.x + speed, Left, Right);
    // Measured from the grid's top-left corner, the distance in cells is the column or row itself;
    // fabs is there because y falls as rows rise. With a unit of 0.8, landing 1.7 away is 2.125
    // cells, so cell 2.
    float from = vertical ? startPos.y : startPos.x;
    // Nearest cell; an exact half goes to the even neighbour (the default rounding mode).
    auto n = static_cast<std::int32_t>(std::nearbyint(std::fabs(from - landing) / Unit()));

    swipeStartPos = pos;
    // Has to be saved before AddNewValue's result replaces thisBlock: this is the block Undo puts
    // back.
    previousBlock = thisBlock;
    LerpStart = true;
    LerpStartTime = GameTime();
    thisBlock = GameController::GameBoard.AddNewValue(thisblockId, std::min(n, 5));
    swipeEndPos = GameController::GetBlockPosition(thisBlock);
}

void BlockMovement::update() {
    SwitchOffBoxOfBlockZero();
    if (!LerpStart) return;
    const float elapsed = GameTime() - LerpStartTime;
    const float f = std::clamp(elapsed / 0.2f, 0.0f, 1.0f);
    object().set_position(swipeStartPos + (swipeEndPos - swipeStartPos) * f);
    // f has already reached 1 here, so the block stands on its target before the move is judged.
    if (elapsed <= 0.2f) return;

    LerpStart = false;
    // A block that glides back to where the drag began has made no move, so nothing is counted or
    // recorded.
    if (!SamePoint(object().position(), currPos)) {
        GameController* controller = GameController::GameControllerObj();
        // Counted before the record is made, so the first move is stored with 1. In hint mode the
        // count waits until the block reaches the hint's place, and the record keeps the earlier
        // number, which Undo restores.
        if (!GameController::HintMode && controller) controller->SetCurrMove();
        GameController::blockpositionList.push_back(
            {thisblockId, previousBlock, GameController::TotalMove});
        // The label shows the length of the move list, so this has to follow the push.
        if (controller) controller->ShowMoves();
        if (GameController::GameBoard.Blocks().at(0).Column() > 4) {
            if (controller) controller->LevelClear();
        } else if (GameController::HintMode && isthiscurrHintObj) {
            engine().log().write("HERE ");
            if (GameController::hintObj &&
                SamePoint(object().position(), GameController::hintObj->position())) {
                // Cleared only when the block stands where the hint's ghost does; SetHint runs
                // either way.
                isthiscurrHintObj = false;
                if (controller) controller->SetCurrMove();
            }
            if (controller) controller->SetHint();
        }
    }
    SwipeStart = false;
}
