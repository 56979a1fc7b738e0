// The fast solver against the plain search of the rules, board for board.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "board_generator.h"
#include "board_set.h"
#include "catalogue_table.h"
#include "hard_boards.h"
#include "puzzle/board_text.h"
#include "puzzle/puzzle.h"
#include "reference_solver.h"
#include "solution_match.h"
#include "test_boards.h"

namespace {

// The plain search costs a great deal more per board than the fast one, and more again under
// the sanitizers. Generated boards whose plain search would take more boards than this from its
// queue are left out; the catalogue's large searches run in full.
constexpr std::int64_t kReferenceBudget = 1000;

TEST(DifferentialTest, CatalogueBoards) {
    for (const CatalogueRow& row : kCatalogue) {
        Board board = BoardOf(row.blockList);
        if (row.list == CatalogueList::Easy) board.SetBlock(0, H(Board::HoleRow, 0, 2));
        SCOPED_TRACE(ToBlockList(board));
        // The easy boards with the board's own hash, exactly as the rules have it; the large
        // searches of the other lists with a stronger one (same answer, far less time).
        const KnownSetHash hash =
            row.list == CatalogueList::Easy ? KnownSetHash::BoardHash : KnownSetHash::Strong;
        EXPECT_TRUE(SameSolution(Puzzle::FindSolutionBFS(board),
                                 ReferenceFindSolutionBFS(board, hash).solution));
    }
}

// Boards no stored puzzle has, that the rules still define: block 0 vertical, 3 cells or 1 cell
// long, outside the exit row; blocks of one cell.
TEST(DifferentialTest, UnusualButWellFormedBoards) {
    const std::vector<Block> boards[] = {
        {V(1, 2, 2), H(0, 3, 2)},              // vertical block 0: never solved
        {V(0, 5, 2), H(3, 0, 2)},              // vertical block 0 in column 5: solved
        {H(2, 0, 3), V(0, 3, 3)},              // 3 cells: reaches column 4 at most
        {H(0, 1, 2), V(0, 4, 2), H(5, 0, 3)},  // leaves through row 0
        {H(2, 0, 1), V(1, 3, 1), H(2, 5, 1)},  // one-cell blocks
        {H(4, 0, 2), V(2, 3, 3), H(3, 4, 2), V(0, 0, 2)},
    };
    for (const std::vector<Block>& blocks : boards) {
        const Board board(blocks);
        SCOPED_TRACE(ToBlockList(board));
        EXPECT_TRUE(
            SameSolution(Puzzle::FindSolutionBFS(board), ReferenceFindSolutionBFS(board).solution));
    }
}

TEST(DifferentialTest, HardGeneratedBoards) {
    for (const HardBoard& hard : kHardGenerated) {
        SCOPED_TRACE(std::string(hard.grid));
        const Board board = *ParseGridString(hard.grid).board;
        const auto fast = Puzzle::FindSolutionBFS(board);
        EXPECT_TRUE(
            SameSolution(fast, ReferenceFindSolutionBFS(board, KnownSetHash::Strong).solution));
        ASSERT_TRUE(fast);
        EXPECT_EQ(fast->MoveCount, hard.moves);
    }
}

// Long searches, the solver's heaviest load: every board of the bench's set of 28 to 41 moves.
TEST(DifferentialTest, BoardsOfTheBenchSet) {
    for (const HardBoard& set : kBoardSet) {
        SCOPED_TRACE(std::string(set.grid));
        const Board board = *ParseGridString(set.grid).board;
        const auto fast = Puzzle::FindSolutionBFS(board);
        EXPECT_TRUE(
            SameSolution(fast, ReferenceFindSolutionBFS(board, KnownSetHash::Strong).solution));
        ASSERT_TRUE(fast);
        EXPECT_EQ(fast->MoveCount, set.moves);
    }
}

// The move count against a walk of every board reachable from a generated one, backwards from
// the solved ones: the board farthest from a solution must need exactly that many moves.
TEST(DifferentialTest, FarthestBoardNeedsTheMovesAWalkOfItsSetCounts) {
    BoardGenerator generator(5150);
    int longOnes = 0;
    for (int i = 0; i < 40; ++i) {
        // 6 to 8 blocks: emptier boards are solved in a few moves from anywhere, fuller ones can
        // have very large reachable sets.
        const std::optional<FarthestBoard> farthest =
            FarthestFromSolution(generator.Next(6 + generator.Below(3)));
        if (!farthest) continue;
        longOnes += farthest->moves >= 4 ? 1 : 0;
        const auto solution = Puzzle::FindSolutionBFS(farthest->board);
        ASSERT_TRUE(solution) << ToBlockList(farthest->board);
        EXPECT_EQ(solution->MoveCount, farthest->moves) << ToBlockList(farthest->board);
    }
    EXPECT_GT(longOnes, 10);
}

// Three runs of 1000 boards each, so that test runners can spread them over cores.
class GeneratedBoardsTest : public ::testing::TestWithParam<std::uint64_t> {};

TEST_P(GeneratedBoardsTest, FastAndPlainSearchAgree) {
    BoardGenerator generator(GetParam());
    int solvable = 0;
    int unsolvable = 0;
    for (int i = 0; i < 1000; ++i) {
        const Board board = generator.Next();
        const ReferenceResult reference =
            ReferenceFindSolutionBFS(board, KnownSetHash::Strong, kReferenceBudget);
        if (!reference.finished) continue;
        (reference.solution ? solvable : unsolvable) += 1;
        ASSERT_TRUE(SameSolution(Puzzle::FindSolutionBFS(board), reference.solution))
            << "board " << i << ": " << ToBlockList(board);
    }
    // The generator must keep giving enough boards of both kinds for this test to mean much.
    EXPECT_GT(solvable, 600);
    EXPECT_GT(unsolvable, 60);
}

INSTANTIATE_TEST_SUITE_P(Seeds, GeneratedBoardsTest, ::testing::Values(20240611U, 424242U, 9001U));

TEST(DifferentialTest, MalformedBoardsTakeThePlainPathWithTheSameAnswers) {
    BoardGenerator generator(77);
    int compared = 0;
    for (int i = 0; i < 300; ++i) {
        const Board board = generator.NextMalformed();
        const ReferenceResult reference =
            ReferenceFindSolutionBFS(board, KnownSetHash::Strong, kReferenceBudget);
        if (!reference.finished) continue;
        ++compared;
        ASSERT_TRUE(SameSolution(Puzzle::FindSolutionBFS(board), reference.solution))
            << "board " << i << ": " << ToBlockList(board);
    }
    EXPECT_GT(compared, 100);
}

}  // namespace
