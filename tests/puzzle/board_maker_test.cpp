#include "puzzle/board_maker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board_generator.h"
#include "puzzle/board_search.h"
#include "puzzle/board_text.h"
#include "puzzle/layout_measures.h"
#include "puzzle/puzzle.h"
#include "puzzle/state_space.h"
#include "reference_maker.h"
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

// An endless board as an earlier version of the game made it.
struct Pinned {
    Band band;
    std::int32_t number;
    const char* grid;
    std::int32_t moves;
};

template <std::size_t N>
void ExpectPinned(const Pinned (&pinned)[N]) {
    for (const Pinned& p : pinned) {
        SCOPED_TRACE(std::string(InfoOf(p.band).name) + " board " + std::to_string(p.number));
        const MadeBoard board = EndlessBoard(p.band, p.number);
        EXPECT_EQ(ToGridString(board.board), p.grid);
        EXPECT_EQ(board.moves, p.moves);
    }
}

// Every player's device must make the same board for the same number, whichever version of the
// game it runs: these were made before the layout walk was rewritten for speed, and the hard one
// before the maker learnt to keep the layouts it tried.
TEST(BoardMaker, EndlessBoardsStayTheSameAcrossVersions) {
    const Pinned pinned[] = {
        {Band::Easy, 1, "...a.....abbxx.c...ddce.ffgge..hhh..", 9},
        {Band::Easy, 2, "a.bb..a.c.d.xxc.d...e.ff..e..g..hhhg", 9},
        {Band::Easy, 3, ".a..bb.a...cxx.decfffdeg..hiig..h...", 12},
        {Band::Hard, 1, ".aa.....bcddxxbc..efbgghefiijhkklljh", 25},
    };
    ExpectPinned(pinned);
}

// More hard boards made before the maker kept its walks; they take a minute, so this runs on
// request (--gtest_also_run_disabled_tests) after a change to the maker or the walk.
TEST(BoardMaker, DISABLED_MoreHardBoardsStayTheSameAcrossVersions) {
    const Pinned pinned[] = {
        {Band::Hard, 2, "........abccxxab..deabffdegghijjkkhi", 25},
        {Band::Hard, 3, "..aaa...bcc.xxbd..e.bdffeggghijjkkhi", 27},
    };
    ExpectPinned(pinned);
}

// The maker keeps what it learnt of each layout it tried; the boards must be the ones a maker
// that walks every try afresh gives, for fresh seeds and for another board after a given one.
TEST(BoardMaker, GivesTheBoardsOfAPlainClimb) {
    struct Case {
        Band band;
        std::uint64_t seed;
    };
    std::vector<Case> cases;
    for (std::uint64_t seed = 1; seed <= 12; ++seed) cases.push_back({Band::Easy, seed * 7919});
    for (std::uint64_t seed : {3, 4}) cases.push_back({Band::Medium, seed});
    for (const Case c : cases) {
        SCOPED_TRACE(std::string(InfoOf(c.band).name) + " seed " + std::to_string(c.seed));
        const MadeBoard made = MakeBoard(c.band, c.seed);
        const MadeBoard plain = ReferenceMakeBoard(c.band, c.seed);
        EXPECT_EQ(ToGridString(made.board), ToGridString(plain.board));
        EXPECT_EQ(made.moves, plain.moves);
        const MadeBoard another = MakeBoard(c.band, c.seed + 1, &made.board);
        const MadeBoard plainAnother = ReferenceMakeBoard(c.band, c.seed + 1, &plain.board);
        EXPECT_EQ(ToGridString(another.board), ToGridString(plainAnother.board));
        EXPECT_EQ(another.moves, plainAnother.moves);
    }
}

// Where there are no threads the board is made a piece per frame: the pieces must make the
// board one run makes, however small they are.
TEST(BoardMaker, ASearchInPiecesMakesTheBoardOfOneRun) {
    for (const std::uint64_t seed : {5, 6}) {
        SCOPED_TRACE(seed);
        const MadeBoard whole = MakeBoard(Band::Easy, seed);
        BoardSearch search(Band::Easy, seed);
        int pieces = 1;
        std::optional<MadeBoard> made;
        while (!(made = search.Advance(1))) ++pieces;
        EXPECT_GT(pieces, 1);
        EXPECT_EQ(ToGridString(made->board), ToGridString(whole.board));
        EXPECT_EQ(made->moves, whole.moves);
        const std::optional<MadeBoard> again = search.Advance(BoardSearch::kSliceWork);
        ASSERT_TRUE(again);
        EXPECT_EQ(ToGridString(again->board), ToGridString(whole.board)) << "asked again";
    }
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

// A layout tried again must measure as a fresh walk measures it. The same blocks in another
// order are another layout: the order of the hardest positions, and so the board given, follows
// the order of the blocks.
TEST(LayoutMeasures, ALayoutTriedAgainMeasuresAsAFreshWalk) {
    constexpr std::int32_t kKeepFrom = 6;
    LayoutMeasures measures(kKeepFrom);
    BoardGenerator generator(523);
    int withSeveralHardest = 0;
    for (int n = 0; n < 60; ++n) {
        const std::vector<Block> layout = generator.Next().Blocks();
        std::vector<Block> reordered = layout;
        std::reverse(reordered.begin() + 1, reordered.end());
        for (const std::vector<Block>& tried : {layout, reordered, layout, reordered}) {
            SCOPED_TRACE(ToGridString(Board(tried)));
            const Measured fresh = MeasureLayout(tried);
            const Measured kept = measures.Measure(tried);
            EXPECT_EQ(kept.layout, tried);
            EXPECT_EQ(kept.moves, fresh.moves);
            if (fresh.moves >= kKeepFrom) {
                EXPECT_EQ(kept.hardest, fresh.hardest);
                withSeveralHardest += fresh.hardest.size() > 1 ? 1 : 0;
            } else {
                EXPECT_TRUE(kept.hardest.empty());
            }
        }
    }
    EXPECT_GT(withSeveralHardest, 10) << "too few layouts where the order shows";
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

// The walk leaves out the look-ups it can prove needless; it must still find every position in
// the same order as a plain walk, with the same distances and the hardest positions in the same
// order (which fixes the boards the maker gives), and refuse a set just past its limit.
TEST(StateSpace, FindsWhatAPlainWalkFindsInTheSameOrder) {
    BoardGenerator generator(7301);
    int walked = 0;
    int deep = 0;
    for (int n = 0; n < 2000; ++n) {
        const Board start = generator.Next();
        const std::optional<PlainWalk> plain = WalkPlainly(start, 5000);
        if (!plain) continue;
        SCOPED_TRACE(ToGridString(start));
        const std::optional<StateSpace> space = StateSpace::Walk(start, plain->boards.size());
        ASSERT_TRUE(space);
        ++walked;
        deep += plain->mostMoves >= 6 ? 1 : 0;
        ASSERT_EQ(space->size(), plain->boards.size());
        for (std::size_t i = 0; i < space->size(); ++i) {
            ASSERT_EQ(space->BoardAt(i), plain->boards[i]) << "position " << i;
            ASSERT_EQ(space->MovesToSolve(i), plain->moves[i]) << "position " << i;
        }
        EXPECT_EQ(space->MostMoves(), plain->mostMoves);
        EXPECT_EQ(space->Hardest(), plain->hardest);
        if (plain->boards.size() > 1) {
            EXPECT_FALSE(StateSpace::Walk(start, plain->boards.size() - 1));
        }
    }
    // The generator must keep giving enough walkable and long sets for this to mean much.
    EXPECT_GT(walked, 1000);
    EXPECT_GT(deep, 60);
}

// The exit is reached when block 0's column is past 4, whichever way it lies: a vertical block
// 0 in column 5 is solved wherever it stands, one in another column never is.
TEST(StateSpace, AVerticalBlockZeroIsSolvedByItsColumnAlone) {
    using O = BlockOrientation::Orientation;
    struct Case {
        const char* name;
        Board start;
        std::int32_t mostMoves;
    };
    const Case cases[] = {
        {"in column 5", Board({Block(O::Vertical, 1, 5, 2), Block(O::Horizontal, 4, 0, 2)}), 0},
        {"in column 4", Board({Block(O::Vertical, 1, 4, 2), Block(O::Horizontal, 4, 0, 2)}),
         StateSpace::kUnsolvable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<StateSpace> space = StateSpace::Walk(c.start);
        const std::optional<PlainWalk> plain = WalkPlainly(c.start, 1000);
        ASSERT_TRUE(space);
        ASSERT_TRUE(plain);
        ASSERT_EQ(space->size(), plain->boards.size());
        for (std::size_t i = 0; i < space->size(); ++i) {
            EXPECT_EQ(space->MovesToSolve(i), plain->moves[i]) << ToGridString(space->BoardAt(i));
            EXPECT_EQ(space->BoardAt(i).IsSolved(), c.mostMoves == 0);
        }
        EXPECT_EQ(space->MostMoves(), c.mostMoves);
        EXPECT_EQ(space->Hardest(), plain->hardest);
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
