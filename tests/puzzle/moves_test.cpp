/*
 * Fixes which successors a board has, and in which order, along with the movement counts they rest
 * on. GetLegalMoves goes through the blocks by index and returns one board per reachable position,
 * with the highlight set to the block that moved. SuccessorsOf reduces these to highlight and
 * block list, so ExpectSuccessors can compare content and order together. The order matters to a
 * search that takes boards in sequence, since it decides which of several equally short solutions
 * is met first. The last tests cover small vector helpers that return new vectors.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "puzzle/board.h"
#include "puzzle/extensions.h"
#include "test_boards.h"

namespace {

struct Successor {
    int highlight;
    std::string blocks;
};

std::vector<Successor> SuccessorsOf(const Board& board) {
    std::vector<Successor> list;
    for (const Board& next : board.GetLegalMoves()) {
        list.push_back({next.HighlightIndex(), ToBlockList(next)});
    }
    return list;
}

// Compares position by position. The size is asserted first, so the loop cannot index past the end
// of actual.
void ExpectSuccessors(const Board& board, const std::vector<Successor>& expected) {
    const std::vector<Successor> actual = SuccessorsOf(board);
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("successor " + std::to_string(i));
        EXPECT_EQ(actual[i].highlight, expected[i].highlight);
        EXPECT_EQ(actual[i].blocks, expected[i].blocks);
    }
}

// Block 0 covers columns 0 and 1 and may slide until it covers 2 and 3, so column 2 comes before
// column 1. Block 2 covers rows 3 and 4 and has one free row below.
TEST(MovesTest, FirstEasyPuzzleHasFourSuccessorsInRuleOrder) {
    // Block 1 stops block 0 at column 2 and is itself held down by block 2.
    ExpectSuccessors(BoardOf("H202 V142 V342"), {
                                                    {0, "H222 V142 V342"},
                                                    {0, "H212 V142 V342"},
                                                    {1, "H202 V042 V342"},
                                                    {2, "H202 V142 V442"},
                                                });
}

TEST(MovesTest, EachBlockFarthestFirstRightThenLeftOrUpThenDown) {
    // Block 0 at column 1 has four places to the right, 5 down to 2, and then column 0 on its
    // left. Block 2 stops at column 3, where its three cells end at the grid's edge: only block 0
    // may go into the exit.
    ExpectSuccessors(BoardOf("H212 V332 H503"), {
                                                    {0, "H252 V332 H503"},
                                                    {0, "H242 V332 H503"},
                                                    {0, "H232 V332 H503"},
                                                    {0, "H222 V332 H503"},
                                                    {0, "H202 V332 H503"},
                                                    {1, "H212 V032 H503"},
                                                    {1, "H212 V132 H503"},
                                                    {1, "H212 V232 H503"},
                                                    {1, "H212 V432 H503"},
                                                    {2, "H212 V332 H533"},
                                                    {2, "H212 V332 H523"},
                                                    {2, "H212 V332 H513"},
                                                });
}

TEST(MovesTest, ClearExitRowGivesFiveRightwardSuccessorsFirstOneSolved) {
    const std::vector<Board> moves = BoardOf("H202 V002").GetLegalMoves();
    ASSERT_GE(moves.size(), 5U);
    for (int k = 0; k < 5; ++k) {
        // Successor k has block 0 at column 5 - k, so the list starts in the exit and ends one
        // cell from the start, at column 1.
        EXPECT_EQ(moves[static_cast<std::size_t>(k)].Blocks()[0], H(2, 5 - k, 2));
    }
    EXPECT_TRUE(moves[0].IsSolved());
}

TEST(MovesTest, BlockZeroTouchingTheRightEdgeMayMoveOneCellButHasNoSuccessorThere) {
    const Board board = BoardOf("H242 V002");
    // H212 in the test above gets a successor at column 5, but H242 gets none there, although its
    // movement count below reports one free cell to the right. Code that uses CalculateMovement
    // alone would therefore list one board more than GetLegalMoves.
    for (const Board& next : board.GetLegalMoves()) {
        if (next.HighlightIndex() == 0) {
            EXPECT_LT(next.Blocks()[0].Column(), 4);
        }
    }
    EXPECT_EQ(board.CalculateMovement(0), Board::Movement(4, 1, 0, 0));
}

TEST(MovesTest, MovementCountsFreeCellsAlongTheBlocksAxis) {
    struct Case {
        const char* board;
        int index;
        Board::Movement expected;
    };
    // The four numbers are free cells to the left, right, up and down. H202 alone has 5 to the
    // right: four to reach the edge at column 4 and one more into the exit. V012 covers rows 0 and
    // 1, which leaves rows 2 to 5, so 4 below.
    const Case cases[] = {
        {"H202 H533", 1, Board::Movement(3, 0, 0, 0)},       // other block at the edge
        {"H202 H503", 1, Board::Movement(0, 3, 0, 0)},       // other block at column 0
        {"H202 V142 V342", 1, Board::Movement(0, 0, 1, 0)},  // held down by block 2
        {"H202 V142 V342", 2, Board::Movement(0, 0, 0, 1)},  // held up by block 1
        {"H212 V142 V342", 0, Board::Movement(1, 1, 0, 0)},  // up to block 1 at column 4
        {"H202", 0, Board::Movement(0, 5, 0, 0)},            // into the exit
        {"H222 V012", 1, Board::Movement(0, 0, 0, 4)},       // vertical, free below
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.board) + " block " + std::to_string(c.index));
        EXPECT_EQ(BoardOf(c.board).CalculateMovement(c.index), c.expected);
    }
    // Horizontal blocks without room: no successor at all for them.
    for (const char* text : {"H202 H533 V422", "H202 H503 V432"}) {
        // The third block closes the only open side: V422 stands at (5,2), left of H533, and V432
        // at (5,3), right of H503.
        for (const Board& next : BoardOf(text).GetLegalMoves()) EXPECT_NE(next.HighlightIndex(), 1);
    }
}

TEST(MovesTest, VerticalBlockWithOnlyTheRowAboveFreeHasOneSuccessor) {
    const Board board = BoardOf("H212 V152 V352");
    // Block 1 covers rows 1 and 2 in column 5; block 2 starts at row 3, so row 0 is the one free
    // cell.
    EXPECT_EQ(board.CalculateMovement(1), Board::Movement(0, 0, 1, 0));
    int count = 0;
    for (const Board& next : board.GetLegalMoves()) {
        if (next.HighlightIndex() != 1) continue;
        ++count;
        EXPECT_EQ(next.Blocks()[1], V(0, 5, 2));
    }
    EXPECT_EQ(count, 1);
}

TEST(MovesTest, SuccessorsOwnTheirArrays) {
    Board parent = BoardOf("H202 V142 V342");
    const std::vector<Board> moves = parent.GetLegalMoves();
    // Changes the parent after its successors were built. If they shared its array, block 0 would
    // read H212 and block 2 V442 in the boards below.
    parent.AddNewValue(0, 1);
    parent.AddNewValue(2, 4);
    EXPECT_EQ(ToBlockList(moves[0]), "H222 V142 V342");
    // Index 3 is the move of block 2, as in the order of the first test; its block 0 must still be
    // at column 0.
    EXPECT_EQ(ToBlockList(moves[3]), "H202 V142 V442");
    for (const Board& next : moves) EXPECT_EQ(next.Blocks().size(), 3U);
}

TEST(MovesTest, BoardWhereNothingMovesHasNoSuccessors) {
    // The three blocks fill row 2 from column 0 to 5. Block 2 touches the right edge, but the exit
    // is open to block 0 only.
    EXPECT_TRUE(BoardOf("H202 H222 H242").GetLegalMoves().empty());
}

TEST(ExtensionsTest, ReverseRangeCountsDownAndStopsAtZeroCount) {
    // The second argument is a count, not an end value: 4 numbers down from 3 end at 0. A zero or
    // negative count gives an empty list.
    EXPECT_EQ(Extensions::ReverseRange(3, 4), (std::vector<std::int32_t>{3, 2, 1, 0}));
    EXPECT_TRUE(Extensions::ReverseRange(-1, 0).empty());
    EXPECT_TRUE(Extensions::ReverseRange(5, -2).empty());
    EXPECT_EQ(Extensions::ReverseRange(0, 1), (std::vector<std::int32_t>{0}));
}

TEST(ExtensionsTest, ExceptAndReplaceLeaveTheirInputAlone) {
    const std::vector<int> input{10, 11, 12};
    EXPECT_EQ(Extensions::ExceptElement(input, 0), (std::vector<int>{11, 12}));
    EXPECT_EQ(Extensions::ExceptElement(input, 2), (std::vector<int>{10, 11}));
    EXPECT_EQ(Extensions::ReplaceElement(input, 1, 99), (std::vector<int>{10, 99, 12}));
    EXPECT_EQ(input, (std::vector<int>{10, 11, 12}));
    // Three elements make 3 the first index past the end; a negative index is refused in the same
    // way.
    EXPECT_THROW(Extensions::ExceptElement(input, 3), std::out_of_range);
    EXPECT_THROW(Extensions::ReplaceElement(input, -1, 0), std::out_of_range);
}

}  // namespace
