// The fewest moves a player needs per level, checked against the solver on every board as it is
// laid out for play: the solver's count less the car's own slide into the exit.
#include "puzzle/fewest_moves.h"

#include <gtest/gtest.h>

#include "puzzle/puzzle.h"

namespace {

TEST(FewestPlayerMoves, IsTheSolversCountLessTheCarsDriveOut) {
    const std::vector<Board> easy = Puzzle::EasyPuzzles();
    ASSERT_EQ(easy.size(), 30u);
    for (std::size_t level = 0; level < easy.size(); ++level) {
        Board board = easy[level];
        const Block& car = board.Blocks()[0];
        board.SetBlock(0, Block(car.Orientation(), Board::HoleRow, 0, car.Length()));
        auto solution = Puzzle::FindSolutionBFS(board);
        ASSERT_TRUE(solution) << level;
        EXPECT_EQ(FewestPlayerMoves(static_cast<std::int32_t>(level)), solution->MoveCount - 1)
            << "level " << level;
    }
}

TEST(FewestPlayerMoves, NoCountForALevelThatDoesNotExist) {
    EXPECT_EQ(FewestPlayerMoves(-1), -1);
    EXPECT_EQ(FewestPlayerMoves(30), -1);
}

}  // namespace
