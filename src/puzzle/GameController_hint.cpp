// Hints: the solver runs on a worker thread per request, owned by the engine (which joins it at
// shutdown); the main thread polls its handshake once per frame, then shows the next move of the
// solution as a ghost and an arrow.
#include <mutex>

#include "platform/core/background_work.h"
#include "platform/core/engine.h"
#include "platform/render/sprite.h"
#include "platform/ui/shake.h"
#include "puzzle/BlockMovement.h"
#include "puzzle/GameController.h"
#include "puzzle/SolveHandshake.h"
#include "puzzle/puzzle.h"

namespace {
constexpr engine::Vec3 kOutOfView{500, 500, 1};

bool same_point(engine::Vec3 a, engine::Vec3 b) {
    return engine::squared_distance(a, b) < 1e-10f;
}

bool contains(const std::vector<Block>& blocks, const Block& b) {
    for (const Block& x : blocks)
        if (x == b) return true;
    return false;
}
}  // namespace

void GameController::hint() {
    if (HintMode || carLeft_) return;
    TotalMove = 0;
    SetCurrMove();
    start_sequence(GetSolution());
}

void GameController::PaidHint() {
    if (HintMode || carLeft_) return;
    hint();
    hintPaid_ = true;
}

void GameController::SolveTask(Board copy, std::shared_ptr<SolveHandshake> handshake) {
    std::optional<BoardSolution> found = Puzzle::FindSolutionBFS(copy);
    handshake->result = std::move(found);
    {
        std::lock_guard lock(handshake->lockHandle);
        handshake->done = true;
    }
}

engine::Sequence GameController::GetSolution() {
    // Shared with the worker, which may outlive this sequence and the scene: the last owner frees
    // it.
    auto handshake = std::make_shared<SolveHandshake>();
    co_await engine::next_frame{};

    Board copy{std::vector<Block>(GameBoard.Blocks())};  // an array of its own
    engine().background().run([copy, handshake] { SolveTask(copy, handshake); });
    co_await engine::next_frame{};

    for (;;) {
        bool done;
        {
            std::lock_guard lock(handshake->lockHandle);
            done = handshake->done;
        }
        if (done) break;
        co_await engine::next_frame{};
    }
    if (!handshake->result) {  // no way out: no hint, and the player may ask again
        hintPaid_ = false;
        co_return;
    }
    sln = std::move(handshake->result);
    // Moves made while the solver ran may have taken the count past the solution's last board;
    // the hint would then be stale, so none is shown and hint mode stays off.
    if (TotalMove < 0 || TotalMove > sln->MoveCount) {
        hintPaid_ = false;
        co_return;
    }
    SetHint();
    HintMode = true;
    HintShown = true;
}

void GameController::SetHint() {
    if (!sln) return;
    const auto& boards = sln->Moves;
    if (TotalMove < 0 || static_cast<std::size_t>(TotalMove) >= boards.size()) {
        // Past the solution's last board (an undo back to a move counted before hint mode): the
        // solution says nothing about this board, so the hint is taken down and hint mode left,
        // which frees every block and lets the player ask again.
        HideHint();
        return;
    }
    const std::vector<Block>& target = boards[static_cast<std::size_t>(TotalMove)].Blocks();
    const std::vector<Block>& current = GameBoard.Blocks();
    const Block* newBlock = nullptr;
    for (const Block& b : target)
        if (!contains(current, b)) {
            newBlock = &b;
            break;
        }
    if (!newBlock) return;
    const Block* oldBlock = nullptr;
    for (const Block& b : current)
        if (!contains(target, b)) {
            oldBlock = &b;
            break;
        }
    if (!oldBlock) return;
    const Block newCopy = *newBlock, oldCopy = *oldBlock;
    SetHintObjArrows(newCopy, oldCopy);
}

void GameController::SetHintObjArrows(const Block& _newBlock, const Block& _oldBlock) {
    const engine::Vec3 oldPos = GetBlockPosition(_oldBlock);
    engine::SceneObject* hinted = nullptr;
    for (const auto& ref : gameObjs) {
        if (ref && same_point(ref->position(), oldPos)) {
            hinted = ref.get();
            break;
        }
    }
    if (!hinted) return;
    for (const auto& ref : gameObjs)
        if (ref)
            if (auto* drag = ref->get<BlockMovement>()) drag->isthiscurrHintObj = false;
    if (auto* drag = hinted->get<BlockMovement>()) drag->isthiscurrHintObj = true;

    if (hintObj) InstantiateBlock(nullptr, _newBlock, true, hintObj.get());

    if (!HintArrow) return;
    engine::SceneObject& arrow = *HintArrow;
    arrow.set_parent(nullptr);
    engine::Vec3 centre = hinted->position();
    if (auto* sprite = hinted->get<engine::SpriteRenderer>()) {
        engine::Vec2 c = sprite->world_bounds().center();
        centre = {c.x, c.y, centre.z};
    }
    arrow.set_position(centre);
    const engine::Vec3 to = GetBlockPosition(_newBlock), from = oldPos;
    engine::Vec3 euler;
    if (_newBlock.IsHorizontal())
        euler = to.x > from.x ? engine::Vec3{0, 0, 0} : engine::Vec3{0, 0, 180};
    else
        euler = to.y > from.y ? engine::Vec3{0, 0, 90} : engine::Vec3{0, 180, 270};
    arrow.set_euler(euler);
    arrow.set_local_scale({1, 1, 1});
    arrow.set_parent(hinted, /*keep_world=*/true);
}

void GameController::HideHint() {
    for (const auto& ref : gameObjs)
        if (ref)
            if (auto* drag = ref->get<BlockMovement>()) drag->isthiscurrHintObj = false;
    if (hintObj) hintObj->set_position(kOutOfView);
    if (HintArrow) {
        HintArrow->set_parent(&object());
        HintArrow->set_position(kOutOfView);
    }
    HintMode = false;
    hintPaid_ = false;
}
