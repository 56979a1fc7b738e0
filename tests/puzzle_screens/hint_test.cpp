// Hints: the worker thread's solve, the ghost and arrow, hint mode's rules, undo in and out of
// hint mode, and a hint that would read past the end of its solution.
#include <algorithm>
#include <filesystem>

#include "platform/core/background_work.h"
#include "platform/render/sprite.h"
#include "puzzle_game.h"

namespace {

using engine::Vec3;

int hinted_block(PuzzleGame& g, int* marked = nullptr) {
    int found = -1, count = 0;
    for (std::size_t i = 0; i < GameController::gameObjs.size(); ++i)
        if (g.block(static_cast<int>(i)).isthiscurrHintObj) {
            if (found < 0) found = static_cast<int>(i);
            ++count;
        }
    if (marked) *marked = count;
    return found;
}

// Where the scene draws grid cell (row, column).
engine::Rect cell_bounds(PuzzleGame& g, int row, int column) {
    engine::SceneObject* cell =
        g.engine().scene().find_path("Board/Cell " + std::to_string(row) + std::to_string(column));
    if (!cell) {
        ADD_FAILURE() << "no cell " << row << column;
        return {};
    }
    return cell->get<engine::SpriteRenderer>()->world_bounds();
}

bool out_of_view(const engine::SceneObject& o) {
    return o.position().x > 400;
}

TEST(Hint, OnlyTheFirstLevelStartsWithOne) {
    for (int level : {0, 1}) {
        PuzzleGame g;
        ASSERT_TRUE(g.play_level(level));
        g.frames(3);
        EXPECT_EQ(GameController::HintMode, level == 0) << level;
        EXPECT_EQ(GameController::TotalMove, level == 0 ? 1 : 0) << level;
    }
}

TEST(Hint, ShowsTheSolutionsFirstMoveTwoFramesAfterTheRequest) {
    PuzzleGame g;
    g.prefs().set_int("ads", 1);
    ASSERT_TRUE(g.play_level(1));
    const std::string start = g.board();
    ASSERT_TRUE(g.run("click watchvideo"));
    EXPECT_EQ(GameController::TotalMove, 1);
    g.frames(1);
    EXPECT_FALSE(GameController::HintMode);  // the worker is handed its copy this frame
    g.frames(1);
    ASSERT_TRUE(GameController::HintMode);
    EXPECT_EQ(g.board(), start);  // the solve worked on a copy
    ASSERT_TRUE(GameController::sln);
    EXPECT_EQ(GameController::sln->MoveCount, 3);
}

// The arrow turns with the move the hint shows: the rotation is checked against the expected
// Euler angles, as is the ghost's place at the block's target.
TEST(Hint, GhostAndArrowShowTheMove) {
    struct Case {
        int level, block;
        Vec3 euler;
        const char* target;  // the hinted block where the move takes it
    };
    const Case cases[] = {
        {0, 1, {0, 0, 90}, "V042"},     // vertical, row 1 to row 0: up
        {1, 1, {0, 180, 270}, "V323"},  // vertical, row 1 to row 3: down
        {12, 3, {0, 0, 180}, "H002"},   // horizontal, column 1 to 0: left
        {21, 1, {0, 0, 0}, "H033"},     // horizontal, column 0 to 3: right
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        PuzzleGame g;
        g.prefs().set_int("ads", 1);
        ASSERT_TRUE(g.play_level(c.level));
        if (c.level != 0) {
            ASSERT_TRUE(g.run("click watchvideo"));
        }
        ASSERT_TRUE(g.run("until flag HintMode true timeout 0.5"));
        int marked = 0;
        EXPECT_EQ(hinted_block(g, &marked), c.block);
        EXPECT_EQ(marked, 1);
        const Board& next = GameController::sln->Moves[1];
        ASSERT_EQ(next.HighlightIndex(), c.block);
        EXPECT_EQ(ToBlockList(next).substr(5 * static_cast<std::size_t>(c.block), 4), c.target);
        // The ghost is drawn over the grid cells the block moves to, as the player sees them.
        const Block target = next.Blocks()[static_cast<std::size_t>(c.block)];
        engine::Rect cells = cell_bounds(g, target.Row(), target.Column());
        for (int k = 1; k < target.Length(); ++k) {
            const engine::Rect far = cell_bounds(g, target.Row() + (target.IsHorizontal() ? 0 : k),
                                                 target.Column() + (target.IsHorizontal() ? k : 0));
            cells =
                engine::Rect{cells.x, std::min(cells.y, far.y), far.x + far.w - cells.x,
                             std::max(cells.y + cells.h, far.y + far.h) - std::min(cells.y, far.y)};
        }
        const engine::Rect ghost =
            GameController::hintObj->get<engine::SpriteRenderer>()->world_bounds();
        EXPECT_NEAR(ghost.center().x, cells.center().x, 0.01);
        EXPECT_NEAR(ghost.center().y, cells.center().y, 0.01);
        EXPECT_NEAR(ghost.w, cells.w, 0.1);
        EXPECT_NEAR(ghost.h, cells.h, 0.1);
        engine::SceneObject& arrow = *g.controller().HintArrow;
        engine::SceneObject* hinted =
            GameController::gameObjs[static_cast<std::size_t>(c.block)].get();
        EXPECT_EQ(arrow.parent(), hinted);
        EXPECT_LT(engine::angle_between(arrow.rotation(), engine::Quat::euler(c.euler)), 0.01f);
        engine::Vec2 centre = hinted->get<engine::SpriteRenderer>()->world_bounds().center();
        EXPECT_NEAR(arrow.position().x, centre.x, 1e-4);
        EXPECT_NEAR(arrow.position().y, centre.y, 1e-4);
    }
}

TEST(Hint, FollowingItAdvancesAndUndoStepsBack) {
    PuzzleGame g;
    g.prefs().set_int("ads", 1);
    ASSERT_TRUE(g.play_level(1));
    const std::string start = g.board();
    ASSERT_TRUE(g.run("click watchvideo\nuntil flag HintMode true timeout 0.5"));
    // Only the hinted block moves in hint mode.
    EXPECT_TRUE(g.fails("slide 2 4"));
    EXPECT_EQ(g.board(), start);

    ASSERT_TRUE(g.run("slide 1 3\nexpect log \"HERE \""));
    EXPECT_EQ(GameController::TotalMove, 2);
    EXPECT_EQ(hinted_block(g), 3);
    ASSERT_EQ(GameController::blockpositionList.size(), 1u);
    EXPECT_EQ(GameController::blockpositionList[0].SolutionBoardNo, 1);

    ASSERT_TRUE(g.run("click Undo"));
    EXPECT_EQ(g.board(), start);
    EXPECT_EQ(GameController::TotalMove, 1);
    EXPECT_EQ(hinted_block(g), 1);
    EXPECT_TRUE(GameController::blockpositionList.empty());
}

TEST(Hint, AMoveOffTheGhostRedrawsTheSameStepAndUndoKeepsIt) {
    PuzzleGame g;
    g.prefs().set_int("ads", 1);
    ASSERT_TRUE(g.play_level(1));
    const std::string start = g.board();
    ASSERT_TRUE(g.run("click watchvideo\nuntil flag HintMode true timeout 0.5"));
    ASSERT_TRUE(g.run("slide 1 0"));  // up, where the hint says down to row 3
    EXPECT_EQ(GameController::TotalMove, 1);
    EXPECT_EQ(hinted_block(g), 1);
    // The ghost still marks rows 3 to 5; the arrow points down from the block's new place.
    EXPECT_LT(engine::angle_between(g.controller().HintArrow->rotation(),
                                    engine::Quat::euler(0, 180, 270)),
              0.01f);
    ASSERT_TRUE(g.run("click Undo"));
    EXPECT_EQ(g.board(), start);
    EXPECT_EQ(GameController::TotalMove, 1);
    EXPECT_EQ(hinted_block(g), 1);
}

TEST(Undo, OutOfHintModeRestoresTheBlockAndTheCount) {
    PuzzleGame g;
    ASSERT_TRUE(g.play_level(1));
    const std::string start = g.board();
    ASSERT_TRUE(g.run("slide 2 4"));
    EXPECT_NE(g.board(), start);
    EXPECT_EQ(GameController::TotalMove, 1);
    ASSERT_EQ(GameController::blockpositionList.size(), 1u);
    EXPECT_EQ(GameController::blockpositionList[0].SolutionBoardNo, 1);
    ASSERT_TRUE(g.run("click Undo"));
    EXPECT_EQ(g.board(), start);
    EXPECT_EQ(GameController::TotalMove, 0);
    EXPECT_EQ(g.block(2).thisBlock, GameController::GameBoard.Blocks()[2]);
    EXPECT_LT(engine::squared_distance(GameController::gameObjs[2]->position(),
                                       GameController::GetBlockPosition(g.block(2).thisBlock)),
              1e-10f);
    ASSERT_TRUE(g.run("click Undo"));  // nothing left to undo
    EXPECT_EQ(g.board(), start);
    EXPECT_EQ(GameController::TotalMove, 0);
    // After a reload nothing is left to undo either.
    ASSERT_TRUE(g.run("slide 2 4\nclick restartgmae\nframes 2\nclick Undo"));
    EXPECT_EQ(g.board(), start);
    EXPECT_EQ(GameController::TotalMove, 0);
}

// Four moves before the hint leave records counted 1 to 4; the solution found then has three
// moves. Undoing the last record asks for the board at position 4: there is none.
TEST(Hint, NeverReadsPastTheSolutionsLastBoard) {
    PuzzleGame g;
    g.prefs().set_int("ads", 1);
    ASSERT_TRUE(g.play_level(1));
    const std::string start = g.board();
    ASSERT_TRUE(g.run("slide 2 4\nslide 2 3\nslide 2 4\nslide 2 3"));
    ASSERT_EQ(g.board(), start);
    ASSERT_TRUE(g.run("click watchvideo\nuntil flag HintMode true timeout 0.5"));
    ASSERT_EQ(GameController::sln->MoveCount, 3);
    ASSERT_TRUE(g.run("click Undo"));
    EXPECT_EQ(GameController::TotalMove, 4);
    // No hint is shown for a board the solution does not reach; every block is free again.
    EXPECT_FALSE(GameController::HintMode);
    EXPECT_EQ(hinted_block(g), -1);
    EXPECT_TRUE(out_of_view(*GameController::hintObj));
    EXPECT_TRUE(out_of_view(*g.controller().HintArrow));
    ASSERT_TRUE(g.run("slide 1 0"));
    ASSERT_TRUE(g.run("click watchvideo\nuntil flag HintMode true timeout 0.5"));
    EXPECT_GE(hinted_block(g), 0);
}

TEST(Hint, MovesCountedDuringTheSolveThatOvershootItShowNothing) {
    PuzzleGame g;
    ASSERT_TRUE(g.play_level(1));
    g.controller().hint();
    for (int i = 0; i < 5; ++i) g.controller().SetCurrMove();  // moves made while it solves
    g.frames(5);
    EXPECT_FALSE(GameController::HintMode);
    EXPECT_EQ(hinted_block(g), -1);
    EXPECT_TRUE(out_of_view(*GameController::hintObj));
}

// The worker never touches the scene: leaving it while a solve runs is safe, and its result
// reaches nobody. Frames here do not wait for the worker.
TEST(Hint, AWorkerOutlivingItsSceneReachesNobody) {
    PuzzleGame g;
    ASSERT_TRUE(g.play_level(1));
    for (int round = 0; round < 3; ++round) {
        g.controller().hint();
        g.engine().frame(1.0 / 60);  // the worker starts
        g.controller().restartgmae();
        for (int f = 0; f < 3; ++f) g.engine().frame(1.0 / 60);
        ASSERT_TRUE(GameController::Instance);
    }
    g.engine().background().wait_idle();
    g.frames(3);
    EXPECT_FALSE(GameController::HintMode);
    EXPECT_EQ(GameController::TotalMove, 0);
}

// The threads of this process, as the system counts them.
std::size_t running_threads() {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& task : std::filesystem::directory_iterator("/proc/self/task"))
        ++n;
    return n;
}

// The engine owns the hint's worker: a game shut down while a solve runs waits for it, so no
// worker is left to outlive the game (and `main`) and lock what is gone by then.
TEST(Hint, ShuttingDownWhileAHintIsSolvedLeavesNoWorkerBehind) {
    const std::size_t before = running_threads();
    for (int level : {1, 29}) {
        SCOPED_TRACE(level);
        {
            PuzzleGame g;
            ASSERT_TRUE(g.play_level(level));
            g.controller().hint();
            g.engine().frame(1.0 / 60);
            g.engine().frame(1.0 / 60);  // the worker starts
        }
        EXPECT_EQ(running_threads(), before);
    }
}

}  // namespace
