#include "puzzle/board_maker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board_generator.h"
#include "puzzle/board_text.h"
#include "puzzle/puzzle.h"
#include "puzzle/state_space.h"
#include "reference_solver.h"

namespace {

// What every made board must be, checked by the test's own plain searches: a board of the
// game's kind with the car at column 0, canonical, of its band's length, the hardest position of
// its layout, never a catalogue board, and one whose hinted solution leaves the car standing
// until the last move.
void ExpectAFairBoard(const MadeBoard& made, Band band) {
    const Board& board = made.board;
    const std::string grid = ToGridString(board);
    SCOPED_TRACE(grid);
    ASSERT_TRUE(ParseGridString(grid).board) << "not a board the game can show";
    const Block& car = board.Blocks()[0];
    EXPECT_TRUE(car.IsHorizontal());
    EXPECT_EQ(car.Row(), Board::HoleRow);
    EXPECT_EQ(car.Column(), 0);
    EXPECT_EQ(car.Length(), 2);
    for (const Block& b : board.Blocks()) EXPECT_TRUE(b.Length() == 2 || b.Length() == 3);
    EXPECT_EQ(CanonicalBoard(board), board);

    const BandInfo& info = InfoOf(band);
    EXPECT_GE(made.moves, info.fewestMoves);
    EXPECT_LE(made.moves, info.mostMoves);
    const ReferenceResult plain = ReferenceFindSolutionBFS(board, KnownSetHash::Strong);
    ASSERT_TRUE(plain.solution);
    EXPECT_EQ(plain.solution->MoveCount, made.moves);
    const std::optional<FarthestBoard> farthest = FarthestFromSolution(board);
    ASSERT_TRUE(farthest);
    EXPECT_EQ(farthest->moves, made.moves) << "a position of the layout needs more moves";

    EXPECT_FALSE(IsCatalogueBoard(board));
    for (std::int32_t k = 1; k < plain.solution->MoveCount; ++k)
        EXPECT_EQ(plain.solution->Moves[static_cast<std::size_t>(k)].Blocks()[0], car)
            << "the hint would ask the player to drag the car (move " << k << ")";
}

TEST(BoardMaker, MadeBoardsAreFairHardestBoardsOfTheirBand) {
    struct Case {
        Band band;
        std::uint64_t seed;
    };
    for (const Case c :
         {Case{Band::Easy, 1}, Case{Band::Easy, 2}, Case{Band::Easy, 99}, Case{Band::Medium, 1}}) {
        SCOPED_TRACE(std::string(InfoOf(c.band).name) + " seed " + std::to_string(c.seed));
        ExpectAFairBoard(MakeBoard(c.band, c.seed), c.band);
    }
}

TEST(BoardMaker, TheSameSeedMakesTheSameBoardAndTheDayFixesTheDailyBoard) {
    EXPECT_EQ(ToGridString(EndlessBoard(Band::Easy, 1).board),
              ToGridString(EndlessBoard(Band::Easy, 1).board));
    EXPECT_NE(ToGridString(EndlessBoard(Band::Easy, 1).board),
              ToGridString(EndlessBoard(Band::Easy, 2).board));
    // 2027-01-01: the board every player gets that day.
    const MadeBoard daily = DailyBoard(DayNumber(2027, 1, 1));
    EXPECT_EQ(ToGridString(daily.board), ".aabb...cdd.xxce....ceffgghhij..kkij");
    EXPECT_EQ(daily.moves, 16);
    ExpectAFairBoard(daily, Band::Medium);
}

TEST(BoardMaker, DayNumbersAndBandNames) {
    EXPECT_EQ(DayNumber(1970, 1, 1), 0);
    EXPECT_EQ(DayNumber(2000, 3, 1), 11017);  // after a leap day of a year divisible by 400
    EXPECT_EQ(DayNumber(2027, 1, 3), 20821);
    EXPECT_EQ(BandNamed("expert"), Band::Expert);
    EXPECT_FALSE(BandNamed("Expert"));
    EXPECT_FALSE(BandNamed(""));
}

TEST(BoardMaker, CatalogueBoardsAreRecognisedInAnyBlockOrder) {
    std::vector<Block> blocks = Puzzle::EasyPuzzles()[5].Blocks();
    blocks[0] = Block(blocks[0].Orientation(), Board::HoleRow, 0, blocks[0].Length());
    std::reverse(blocks.begin() + 1, blocks.end());
    EXPECT_TRUE(IsCatalogueBoard(Board(blocks)));
    blocks.pop_back();
    EXPECT_FALSE(IsCatalogueBoard(Board(blocks)));
}

TEST(StateSpace, DistancesToTheExitMatchThePlainSearchEverywhere) {
    BoardGenerator generator(41);
    for (int n = 0; n < 40; ++n) {
        const Board start = generator.Next(8);
        const std::optional<StateSpace> space = StateSpace::Walk(start);
        ASSERT_TRUE(space);
        for (std::size_t i = 0; i < space->size(); i += 1 + space->size() / 7) {
            const Board board = space->BoardAt(i);
            const ReferenceResult plain = ReferenceFindSolutionBFS(board, KnownSetHash::Strong);
            EXPECT_EQ(space->MovesToSolve(i),
                      plain.solution ? plain.solution->MoveCount : StateSpace::kUnsolvable)
                << ToGridString(board);
        }
    }
}

TEST(StateSpace, RefusesWhatThePackingCannotHoldOrALimitPasses) {
    using O = BlockOrientation::Orientation;
    const Board overlapping({Block(O::Horizontal, 2, 0, 2), Block(O::Vertical, 1, 1, 2)});
    EXPECT_FALSE(StateSpace::Walk(overlapping));
    const Board loose({Block(O::Horizontal, 2, 0, 2), Block(O::Vertical, 0, 4, 2)});
    EXPECT_TRUE(StateSpace::Walk(loose));
    EXPECT_FALSE(StateSpace::Walk(loose, 3));
}

}  // namespace
