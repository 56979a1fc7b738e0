#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/picture.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/core/sequence.h"
#include "platform/ui/ui.h"
#include "puzzle/block.h"
#include "puzzle/board.h"
#include "puzzle/board_solution.h"

struct SolveHandshake;

// One undo record: the block that moved, as it stood before the move, and the move counter then.
struct blockdata {
    std::int32_t index = 0;
    Block block;
    std::int32_t SolutionBoardNo = 0;
};

// The puzzle play scene's controller: lays the board out as block pictures, keeps the board model
// in step with them, undoes moves and shows hints found by the solver on a worker thread.
//
// Its state is class-wide: it outlives a reload of the scene, and each scene start resets the
// parts a fresh level needs. Everything here runs on the main thread; the only other thread is a
// hint request's worker, which touches nothing but its own board copy and its SolveHandshake.
class GameController : public engine::Component {
  public:
    // ---- Class-wide state ----
    static engine::Ref<GameController> Instance;  // the controller of the running puzzle scene
    // A hint was shown during this level: its win followed the hints.
    static bool HintShown;
    static std::int32_t currLevel;  // 0-based catalogue index being played
    static std::int32_t TotalMove;  // move counter / position in the solution
    static bool HintMode;
    static std::vector<blockdata> blockpositionList;  // undo list, oldest first
    static engine::Vec2 LeftTopPositon;               // world point of cell (0, 0)'s top-left
    static float BoxSize;                             // cell size in hundredths of a world unit
    static std::optional<BoardSolution> sln;          // the solution last found for a hint
    static Board GameBoard;
    static std::vector<engine::Ref<engine::SceneObject>> gameObjs;  // block pictures by index
    static engine::Ref<engine::SceneObject> hintObj;                // the hint ghost

    // Back to the values of a fresh process (tests and each engine start).
    static void reset_process_state();

    // ---- Set by the scene ----
    engine::Ref<engine::Text> currLevelText;
    engine::Picture PlayerSprite;
    engine::Picture HintSprite;
    std::vector<engine::Picture> Bigblocks;    // for blocks that are not 2 cells long
    std::vector<engine::Picture> smallblocks;  // for 2-cell blocks
    float boxSize = 76;
    engine::Vec2 LeftTopPos{};
    engine::Ref<engine::SceneObject> HintArrow;  // artwork points along its own +x axis
    engine::Ref<engine::SceneObject> LevelClearobj;
    // The player's move count and the level's fewest ("Moves 3", "Best 2").
    engine::Ref<engine::Text> MovesText;
    engine::Ref<engine::Text> BestText;
    engine::Ref<engine::Text> OwnBestText;  // the player's own record, once solved
    // Shakes when pressed with nothing to undo (and looks greyed then: UndoButtonLook).
    engine::Ref<engine::SceneObject> UndoButton;

    // ---- Operations ----
    static std::int32_t MaxLevel();
    // The controller on the scene object named "GameController", or none.
    static GameController* GameControllerObj();
    // The easy puzzle at a 0-based position; a position outside the list gives the nearest one.
    static Board GetPuzzle(std::int32_t levelno);
    void SetPuzzle(Board b);
    static engine::Vec3 GetBlockPosition(const Block& _block);
    // Builds block i of `b` inside an instantiate (block 0 is moved to the exit row's start),
    // showing picture `face` of its set (ChooseBlockFaces).
    engine::SceneObject& BuildBlock(Board& b, std::size_t i, int face);
    // `_Sprite` is only read when a new object is made (Changeobj false).
    engine::SceneObject& InstantiateBlock(const engine::Picture* _Sprite, const Block& block,
                                          bool Changeobj, engine::SceneObject* ObjtoChange);
    void hint();
    // The hint a rewarded video has paid for: as hint(), remembered as paid until hint mode ends,
    // so a reset that would throw it away asks first.
    void PaidHint();
    // A paid hint is on its way or shows, and Reset would drop it.
    bool ResetWouldDropPaidHint() const { return hintPaid_ && !carLeft_; }
    engine::Sequence GetSolution();
    void SetCurrMove();
    void SetHint();
    void SetHintObjArrows(const Block& _newBlock, const Block& _oldBlock);
    void Undo();
    void LevelClear();
    engine::Sequence AfterLevelClear();
    void SetNewLevel(std::int32_t LevelNo);
    void restartgmae();
    // Moves the player has made on this board: every finished move that changed a block's cell,
    // less those undone (the undo list's length; in hint mode TotalMove is a place in the
    // solution).
    static std::int32_t PlayerMoves();
    // Writes the move count and the level's fewest into their texts.
    void ShowMoves();
    // Takes the ghost and the arrow off the board and leaves hint mode.
    void HideHint();
    // The car has been tapped and drives out: the board is done, so moves, Undo, Reset and
    // the hint take no effect until the scene changes, and the win completes untouched.
    void CarLeft() { carLeft_ = true; }
    bool car_left() const { return carLeft_; }
    static bool CarHasLeft() { return Instance && Instance->carLeft_; }
    // A press of Undo would take a move back now: one is recorded and the car has not left.
    static bool CanUndo() { return !blockpositionList.empty() && !CarHasLeft(); }

    // The label the scene start writes ("Level : 1" for the first puzzle).
    // The fewest moves a player needs on the board shown (a catalogue level or a made board).
    static std::int32_t FewestMovesHere();
    static std::string LevelLabel(std::int32_t level);

  protected:
    void start() override;
    void on_destroy() override;

  private:
    bool carLeft_ = false;
    bool hintPaid_ = false;
    // The worker's whole task: solve its own copy and hand the result over.
    static void SolveTask(Board copy, std::shared_ptr<SolveHandshake> handshake);
};
