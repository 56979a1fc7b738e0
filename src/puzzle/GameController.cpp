// The play controller's state, board layout, undo and the board-goal level end.
#include "puzzle/GameController.h"

#include <algorithm>
#include <string>

#include "platform/core/audio.h"
#include "platform/core/engine.h"
#include "platform/physics/physics2d.h"
#include "platform/render/sprite.h"
#include "platform/ui/shake.h"
#include "puzzle/BlockMovement.h"
#include "puzzle/MadeBoards.h"
#include "puzzle/MiniGameplayerpref.h"
#include "puzzle/PuzzleBest.h"
#include "puzzle/block_faces.h"
#include "puzzle/fewest_moves.h"
#include "puzzle/puzzle.h"

engine::Ref<GameController> GameController::Instance;
std::int32_t GameController::currLevel = 0;
bool GameController::HintShown = false;
std::int32_t GameController::TotalMove = 0;
bool GameController::HintMode = false;
std::vector<blockdata> GameController::blockpositionList;
engine::Vec2 GameController::LeftTopPositon{};
float GameController::BoxSize = 0;
std::optional<BoardSolution> GameController::sln;
// Holds no blocks until start() loads a level, so code that reads block 0 must not run before
// then.
Board GameController::GameBoard{std::vector<Block>{}};
std::vector<engine::Ref<engine::SceneObject>> GameController::gameObjs;
engine::Ref<engine::SceneObject> GameController::hintObj;

namespace {
// Parking place for the hint ghost and the arrow while they are not in use.
constexpr engine::Vec3 kOutOfView{500, 500, 1};
}  // namespace

void GameController::reset_process_state() {
    Instance = nullptr;
    currLevel = 0;
    HintShown = false;
    TotalMove = 0;
    HintMode = false;
    blockpositionList.clear();
    LeftTopPositon = {};
    BoxSize = 0;
    sln.reset();
    GameBoard = Board{std::vector<Block>{}};
    gameObjs.clear();
    hintObj = nullptr;
}

std::int32_t GameController::MaxLevel() {
    // Counted on the first call and kept from then on.
    static const auto count = static_cast<std::int32_t>(Puzzle::EasyPuzzles().size());
    return count;
}

// Can be called before an engine or a scene exists and then gives null, so callers have to check.
// Objects that have the name but not the component are passed over.
GameController* GameController::GameControllerObj() {
    if (!engine::Engine::exists() || !engine::Engine::current().has_scene()) return nullptr;
    for (auto* o : engine::Engine::current().scene().find_all_named("GameController"))
        if (auto* c = o->get<GameController>()) return c;
    return nullptr;
}

Board GameController::GetPuzzle(std::int32_t levelno) {
    std::vector<Board> easy = Puzzle::EasyPuzzles();
    auto last = static_cast<std::int32_t>(easy.size()) - 1;
    // With ten puzzles, 12 gives the last one and -1 the first. The list must hold at least one
    // puzzle, because std::clamp needs an upper bound that is not below the lower.
    return easy[static_cast<std::size_t>(std::clamp(levelno, 0, last))];
}

std::string GameController::LevelLabel(std::int32_t level) {
    return "Level : " + std::to_string(level + 1);
}

// Reads the class-wide BoxSize and LeftTopPositon, so it is meaningful only after start() has set
// them. With a BoxSize of 76, column 3 and row 2 lie 2.28 right of the corner and 1.52 below it.
engine::Vec3 GameController::GetBlockPosition(const Block& _block) {
    float unit = BoxSize / 100.0f;
    return {LeftTopPositon.x + unit * static_cast<float>(_block.Column()),
            LeftTopPositon.y - unit * static_cast<float>(_block.Row()), 0};
}

void GameController::start() {
    Instance = this;
    HintMode = false;
    HintShown = false;
    blockpositionList.clear();
    TotalMove = 0;
    BoxSize = boxSize;
    LeftTopPositon = LeftTopPos;
    const std::int32_t stored = MiniGameplayerpref::_CURRENTLEVEL;
    currLevel = std::clamp(stored, 0, MaxLevel() - 1);
    if (currLevel != stored)
        engine().log().write("puzzle level " + std::to_string(stored) +
                             " does not exist; playing level " + std::to_string(currLevel));
    if (const auto& made = MadeBoards::playing) {
        // A board beyond the catalogue: its own label, no guided start.
        if (currLevelText) currLevelText->text = MadeBoards::Label(made->choice);
        GameBoard = Board(made->board.Blocks());
        SetPuzzle(GameBoard);
        ShowMoves();
        return;
    }
    if (currLevelText) currLevelText->text = LevelLabel(currLevel);
    GameBoard = GetPuzzle(currLevel);
    SetPuzzle(GameBoard);
    ShowMoves();
    if (currLevel == 0) hint();
}

std::int32_t GameController::FewestMovesHere() {
    if (MadeBoards::playing) return MadeBoards::playing->moves - 1;  // the car leaves by a tap
    return FewestPlayerMoves(currLevel);
}

void GameController::on_destroy() {
    // A newer controller may already have registered itself; its entry must survive the end of
    // this one.
    if (Instance == this) Instance = nullptr;
}

engine::SceneObject& GameController::InstantiateBlock(const engine::Picture* _Sprite,
                                                      const Block& block, bool Changeobj,
                                                      engine::SceneObject* ObjtoChange) {
    // A reused object keeps the picture it has and is only turned, scaled, renamed and placed
    // again. If Changeobj is set but no object is given, a new one is made.
    engine::SceneObject* obj = Changeobj ? ObjtoChange : nullptr;
    if (!obj) {
        obj = &scene().create(_Sprite ? _Sprite->name : std::string{});
        auto& sprite = obj->add<engine::SpriteRenderer>();
        if (_Sprite) sprite.picture = *_Sprite;
    }
    auto* sprite = obj->get<engine::SpriteRenderer>();
    const engine::Picture picture = sprite ? sprite->picture : engine::Picture{};
    // A block that is not horizontal uses the same lengthwise artwork, turned by a quarter and
    // flipped about y.
    obj->set_euler(block.IsHorizontal() ? engine::Vec3{0, 0, 0} : engine::Vec3{0, 180, -90});
    auto per_pixel = [](float size, int pixels) {
        return pixels > 0 ? size / static_cast<float>(pixels) : 1.0f;
    };
    // The scale stretches the picture to the block's cells. For a block of length 2, a BoxSize of
    // 76 and a picture 304 pixels wide, x becomes 152 / 304 = 0.5. The length goes on x for both
    // orientations because the rotation stands the picture up. A picture with no pixels gets scale
    // 1 instead of a division by zero.
    obj->set_local_scale({per_pixel(BoxSize * static_cast<float>(block.Length()), picture.width_px),
                          per_pixel(BoxSize, picture.height_px), 1});
    obj->name = picture.name;
    obj->set_position(GetBlockPosition(block));
    return *obj;
}

void GameController::SetPuzzle(Board b) {
    for (engine::SceneObject* old : scene().find_all_with_tag("Game")) {
        engine().log().write(old->name);
        scene().destroy(*old);
    }
    if (hintObj) scene().destroy(*hintObj);
    engine::SceneObject& ghost =
        scene().instantiate([&](engine::Scene&, engine::SceneObject*) -> engine::SceneObject& {
            engine::SceneObject& o =
                InstantiateBlock(&HintSprite, b.Blocks().at(0), false, nullptr);
            o.set_position(kOutOfView);
            o.get<engine::SpriteRenderer>()->sorting_order = -1;
            return o;
        });
    hintObj = ghost;

    const std::vector<Block>& blocks = b.Blocks();
    const std::vector<int> faces = ChooseBlockFaces(b, static_cast<int>(smallblocks.size()),
                                                    static_cast<int>(Bigblocks.size()));
    gameObjs.assign(blocks.size(), nullptr);
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        // Each block is built whole (picture, box, drag and its fields, name and tag) before its
        // hooks run, so they see block 0 as block 0.
        gameObjs[i] =
            scene().instantiate([&](engine::Scene&, engine::SceneObject*) -> engine::SceneObject& {
                return BuildBlock(b, i, faces[i]);
            });
    }
}

engine::SceneObject& GameController::BuildBlock(Board& b, std::size_t i, int face) {
    const std::vector<Block>& blocks = b.Blocks();
    const auto index = static_cast<std::int32_t>(i);
    engine::SceneObject* obj = nullptr;
    if (i == 0) {
        const Block& player = blocks[0];
        // Whatever cell the puzzle gives block 0, it starts at column 0 of the exit row;
        // orientation and length are kept.
        b.SetBlock(0, Block(player.Orientation(), Board::HoleRow, 0, player.Length()));
        obj = &InstantiateBlock(&PlayerSprite, blocks[0], false, nullptr);
        // Only the picture is hidden. Block 0 still gets its box, drag component, name and tag
        // like the rest.
        obj->get<engine::SpriteRenderer>()->visible = false;
    } else {
        // A level's blocks keep their pictures through every reset, and touching blocks never
        // share one; a scene with only one set lends it to both lengths.
        const Block& block = blocks[i];
        const std::vector<engine::Picture>* set = block.Length() == 2 ? &smallblocks : &Bigblocks;
        if (set->empty()) {
            set = set == &smallblocks ? &Bigblocks : &smallblocks;
            // The face was chosen for the set that turned out empty, so the block's index takes
            // its place. The remainder below keeps it in range: index 5 with three pictures uses
            // picture 2.
            face = static_cast<int>(i);
        }
        // Gives the pointer something valid to refer to when both sets are empty.
        engine::Picture fallback;
        const engine::Picture* picture = &fallback;
        if (!set->empty()) picture = &(*set)[static_cast<std::size_t>(face) % set->size()];
        obj = &InstantiateBlock(picture, block, false, nullptr);
    }
    obj->add<engine::BoxCollider2D>().fit(obj->get<engine::SpriteRenderer>()->picture);
    auto& drag = obj->add<BlockMovement>();
    drag.thisBlock = blocks[i];
    drag.thisblockId = index;
    // On_SwipeEnd counts cells from this corner, so it must match the one GetBlockPosition uses;
    // start() copies the same field.
    drag.startPos = LeftTopPos;
    // Replaces the picture name set by InstantiateBlock. The name "0" is what BlockMovement looks
    // for, and the tag lets the next SetPuzzle find the block.
    obj->name = std::to_string(i);
    obj->tag = "Game";
    return *obj;
}

void GameController::SetCurrMove() {
    TotalMove += 1;
}

void GameController::Undo() {
    if (carLeft_) return;
    if (blockpositionList.empty()) {
        if (UndoButton) engine::Shake::play(*UndoButton);  // nothing to undo: the button says no
        return;
    }
    const blockdata r = blockpositionList.back();
    const auto slot = static_cast<std::size_t>(r.index);
    engine::SceneObject* obj = slot < gameObjs.size() ? gameObjs[slot].get() : nullptr;
    // A block still gliding to the cell it was released on would land there after the undo and
    // leave its picture apart from the board model; its move is not finished, so wait for it.
    if (auto* drag = obj ? obj->get<BlockMovement>() : nullptr; drag && drag->LerpStart) return;
    if (obj) {
        obj->set_position(GetBlockPosition(r.block));
        GameBoard.SetBlock(r.index, r.block);
        if (auto* drag = obj->get<BlockMovement>()) drag->thisBlock = r.block;
    }
    blockpositionList.pop_back();
    ShowMoves();
    if (HintMode) {
        TotalMove = r.SolutionBoardNo;
        SetHint();
    } else if (TotalMove > 0) {
        TotalMove -= 1;
    }
}

void GameController::LevelClear() {
    engine().log().write("LEVEL CLEAR");
    if (LevelClearobj) LevelClearobj->set_active(true);
    // Hung under the controller, the arrow is clear of the blocks when the board is laid out
    // again.
    if (HintArrow) HintArrow->set_parent(&object());
    // Returns at once; the new layout comes two seconds later, when the sequence resumes.
    start_sequence(AfterLevelClear());
}

// The board goal lays the same puzzle out again, as a fresh start of it: the level is won only
// through the exit, so this path neither advances the level nor touches the progress.
engine::Sequence GameController::AfterLevelClear() {
    co_await engine::wait_seconds{2};
    if (LevelClearobj) LevelClearobj->set_active(false);
    SetNewLevel(currLevel);
}

void GameController::SetNewLevel(std::int32_t LevelNo) {
    if (HintArrow) {
        HintArrow->set_parent(&object());
        HintArrow->set_position(kOutOfView);
    }
    HintMode = false;
    HintShown = false;
    hintPaid_ = false;
    blockpositionList.clear();
    currLevel = std::clamp(LevelNo, 0, MaxLevel() - 1);
    GameBoard = GetPuzzle(currLevel);
    SetPuzzle(GameBoard);
    TotalMove = 0;
    if (currLevelText) currLevelText->text = LevelLabel(currLevel);
    ShowMoves();
}

// Reset can be reached while the game stands paused; the fresh board must not inherit the stopped
// clock, or no fixed step would run and the exit check would never see the exit.
std::int32_t GameController::PlayerMoves() {
    return static_cast<std::int32_t>(blockpositionList.size());
}

void GameController::ShowMoves() {
    if (MovesText) MovesText->text = PuzzleBest::MovesLabel(PlayerMoves());
    if (BestText) BestText->text = PuzzleBest::ParLabel(FewestMovesHere());
    if (OwnBestText) {
        const std::optional<std::int32_t> own =
            MadeBoards::playing ? std::nullopt : PuzzleBest::Own(currLevel);
        OwnBestText->object().set_active(own.has_value());
        if (own) OwnBestText->text = PuzzleBest::OwnLabel(*own);
    }
}

void GameController::restartgmae() {
    if (carLeft_) return;  // the win is on its way; a reload would skip its panel
    engine().clock().time_scale = 1;
    engine().audio().paused = false;
    engine().load_scene(scene().index());
}
