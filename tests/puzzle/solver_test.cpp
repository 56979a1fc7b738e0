/*
 * Checks Puzzle::FindSolutionBFS on small boards written as block lists. The short cases fix the
 * exact moves or the lack of a solution; the longer ones are only checked to be legal chains that
 * end solved. In the move texts, 1:0 means that block 1 goes to position 0, a row for a vertical
 * block and a column for a horizontal one.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "puzzle/board_text.h"
#include "puzzle/puzzle.h"
#include "reference_solver.h"
#include "test_boards.h"

namespace {

// The lists leave out which block moved, so tests that care check HighlightIndex separately.
std::vector<std::string> BlockListsOf(const BoardSolution& solution) {
    std::vector<std::string> lists;
    for (const Board& board : solution.Moves) lists.push_back(ToBlockList(board));
    return lists;
}

TEST(SolverTest, FirstEasyPuzzleTakesTwoMoves) {
    Board start = BoardOf("H202 V142 V342");
    const std::optional<BoardSolution> solution = Puzzle::FindSolutionBFS(start);
    ASSERT_TRUE(solution);
    EXPECT_EQ(solution->MoveCount, 2);
    EXPECT_EQ(BlockListsOf(*solution),
              (std::vector<std::string>{"H202 V142 V342", "H202 V042 V342", "H252 V042 V342"}));
    EXPECT_EQ(solution->Moves[1].HighlightIndex(), 1);
    EXPECT_EQ(solution->Moves[2].HighlightIndex(), 0);
    EXPECT_EQ(SolutionMoves(*solution), "2 1:0 0:5");

    // The first board of the solution is the caller's board, sharing its array.
    start.AddNewValue(2, 4);
    // AddNewValue put block 2 in row 4. The later board keeps row 3, so it does not share that
    // array.
    EXPECT_EQ(solution->Moves[0].Blocks()[2], V(4, 4, 2));
    EXPECT_EQ(solution->Moves[1].Blocks()[2], V(3, 4, 2));
}

TEST(SolverTest, SecondEasyPuzzleMovesBlocksOneAndThreeDown) {
    const std::optional<BoardSolution> solution =
        Puzzle::FindSolutionBFS(BoardOf("H202 V123 V302 V053"));
    ASSERT_TRUE(solution);
    // Blocks 1 and 3 cover row 2 in columns 2 and 5. Each is three long and must start at row 3 to
    // clear it.
    EXPECT_EQ(SolutionMoves(*solution), "3 1:3 3:3 0:5");
}

TEST(SolverTest, AlreadySolvedBoardIsItsOwnSolution) {
    const Board start = BoardOf("H252 V002");
    const std::optional<BoardSolution> solution = Puzzle::FindSolutionBFS(start);
    ASSERT_TRUE(solution);
    EXPECT_EQ(solution->MoveCount, 0);
    ASSERT_EQ(solution->Moves.size(), 1U);
    EXPECT_EQ(solution->Moves[0], start);
}

TEST(SolverTest, BlockZeroAtColumnFourBacksOffBeforeLeaving) {
    const std::optional<BoardSolution> solution = Puzzle::FindSolutionBFS(BoardOf("H242 V002"));
    ASSERT_TRUE(solution);
    // There is no single move from column 4 to 5, so the block first slides back to column 0.
    EXPECT_EQ(SolutionMoves(*solution), "2 0:0 0:5");
}

TEST(SolverTest, BlockedExitRowHasNoSolution) {
    const Board start = BoardOf("H202 H232");
    EXPECT_FALSE(Puzzle::FindSolutionBFS(start));
    // The plain search takes 7 boards from its queue, the start board twice.
    const ReferenceResult reference = ReferenceFindSolutionBFS(start);
    EXPECT_FALSE(reference.solution);
    // Six layouts fit: with block 0 at column 0, block 1 can be at 2, 3 or 4; at column 1, at 3 or
    // 4; at column 2, only at 4.
    EXPECT_EQ(reference.nodesTaken, 7);
}

TEST(SolverTest, BoardWithoutBlocksHasNoSolution) {
    // The reference is not run here, as it reads block 0 of the first board it takes.
    EXPECT_FALSE(Puzzle::FindSolutionBFS(Board(std::vector<Block>{})));
}

TEST(SolverTest, SolutionsAreChainsOfLegalMoves) {
    for (const char* text : {"H202 V123 V302 V053", "H232 H003 V053 V122 H303 V333 V422 H542",
                             "H212 V003 V253 V022 V132 H033 H302 H402 H502 H322 H422"}) {
        SCOPED_TRACE(text);
        const std::optional<BoardSolution> solution = Puzzle::FindSolutionBFS(BoardOf(text));
        ASSERT_TRUE(solution);
        ASSERT_EQ(solution->Moves.size(), static_cast<std::size_t>(solution->MoveCount) + 1);
        EXPECT_TRUE(solution->Moves.back().IsSolved());
        for (std::size_t k = 1; k < solution->Moves.size(); ++k) {
            const Board& before = solution->Moves[k - 1];
            const Board& after = solution->Moves[k];
            // Only the last board may be solved, so a chain that runs on past the goal fails.
            EXPECT_FALSE(before.IsSolved());
            bool legal = false;
            for (const Board& next : before.GetLegalMoves()) {
                // The successor must match in its moved block too, not just in its layout.
                legal = legal || (next == after && next.HighlightIndex() == after.HighlightIndex());
            }
            EXPECT_TRUE(legal) << "step " << k;
        }
    }
}

}  // namespace
