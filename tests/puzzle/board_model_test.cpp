/*
 * Pins down the block and board model that the text forms, the move rules and the solver build on.
 * Block cases cover the overlap test and the field order; board cases cover equality, the XOR
 * hash, the solved condition, array sharing and index checks. Boards come from BoardOf with a
 * short text such as "H202 V142", where a block is orientation, row, column and length, or from H
 * and V, which take row, column and length. Copying a board does not copy its blocks, so a test
 * that needs an independent board builds one from Blocks().
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <unordered_set>
#include <vector>

#include "puzzle/board.h"
#include "test_boards.h"

namespace {

struct IntersectCase {
    const char* what;
    Block a;
    Block b;
    bool shareCell;
};

TEST(BlockTest, IntersectsExactlyWhenTheBlocksShareACell) {
    const IntersectCase cases[] = {
        {"exit-row block and vertical crossing (2,1)", H(2, 0, 2), V(1, 1, 2), true},
        {"vertical above the row's end", H(2, 0, 2), V(0, 2, 2), false},
        {"horizontal end to end", H(0, 0, 2), H(0, 2, 2), false},
        {"horizontal overlapping by one", H(0, 0, 2), H(0, 1, 2), true},
        {"horizontal in different rows", H(0, 0, 3), H(1, 0, 3), false},
        {"horizontal, one inside the other", H(4, 0, 3), H(4, 1, 1), true},
        {"vertical end to end", V(0, 3, 2), V(2, 3, 2), false},
        {"vertical overlapping", V(0, 3, 3), V(2, 3, 2), true},
        {"vertical in different columns", V(0, 3, 3), V(0, 4, 3), false},
        {"vertical, one inside the other", V(0, 1, 3), V(1, 1, 1), true},
        {"block 0 half in the exit", H(2, 5, 2), V(1, 5, 2), true},
        {"crossing at the horizontal block's last cell", H(3, 1, 3), V(2, 3, 3), true},
        {"vertical just past the horizontal's end", H(3, 1, 3), V(2, 4, 3), false},
        {"vertical just above the horizontal's row", H(3, 1, 3), V(1, 2, 2), false},
        {"identical blocks", V(1, 4, 2), V(1, 4, 2), true},
    };
    // Both orders are asked, because the answer must not depend on which block is the receiver. In
    // the half-in-the-exit case H(2, 5, 2) covers columns 5 and 6 and V(1, 5, 2) covers rows 1 and
    // 2, so they meet at (2,5).
    for (const IntersectCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.a.Intersects(c.b), c.shareCell);
        EXPECT_EQ(c.b.Intersects(c.a), c.shareCell);
    }
}

TEST(BlockTest, DefaultBlockIsAllZeroAndFieldsKeepTheirOrder) {
    EXPECT_EQ(Block(), Block(BlockOrientation::Orientation::Horizontal, 0, 0, 0));
    const Block block(BlockOrientation::Orientation::Vertical, 1, 4, 3);  // orientation first
    EXPECT_EQ(block.Row(), 1);
    EXPECT_EQ(block.Column(), 4);
    EXPECT_EQ(block.Length(), 3);
    EXPECT_EQ(block.Orientation(), BlockOrientation::Orientation::Vertical);
    // The number matters because the hash mixes it in: V142 gives 1^4^2^1 = 6, and another value
    // for Vertical would change the hashes expected below.
    EXPECT_EQ(static_cast<int>(BlockOrientation::Orientation::Vertical), 1);
}

TEST(BoardTest, EqualityIgnoresHighlightAndHonoursBlockOrder) {
    const std::vector<Block> blocks{H(2, 0, 2), V(1, 4, 2), V(3, 4, 2)};
    const Board built(blocks);
    // The two-argument constructor takes the highlight first; without it the highlight is -1.
    const Board moved(2, blocks);
    EXPECT_EQ(built.HighlightIndex(), -1);
    EXPECT_EQ(moved.HighlightIndex(), 2);
    EXPECT_TRUE(built.Equals(moved));
    EXPECT_EQ(built.GetHashCode(), moved.GetHashCode());

    // Equality compares block by block at the same index, so the same blocks in another order make
    // a different board.
    const Board swapped(std::vector<Block>{H(2, 0, 2), V(3, 4, 2), V(1, 4, 2)});
    EXPECT_FALSE(built.Equals(swapped));
    EXPECT_EQ(built.GetHashCode(), swapped.GetHashCode()) << "the XOR hash ignores order";

    EXPECT_FALSE(built.Equals(Board(std::vector<Block>{H(2, 0, 2), V(1, 4, 2)})));
    EXPECT_FALSE(built.Equals(Board(std::vector<Block>{H(2, 0, 2), V(1, 4, 2), V(3, 4, 3)})));
}

TEST(BoardTest, HashIsTheXorOfEveryBlockField) {
    // H202: 2^0^2^0 = 0; V142: 1^4^2^1 = 6; V342: 3^4^2^1 = 4; board: 0^6^4 = 2.
    const Board board = BoardOf("H202 V142 V342");
    EXPECT_EQ(board.GetHashCode(), 2);
    EXPECT_EQ(std::hash<Board>{}(board), 2U);
    // 4^5^2^1 is 2, the same hash as the three-block board above: unequal boards can collide, so a
    // hashed set still depends on Equals.
    EXPECT_EQ(BoardOf("H202 V452").GetHashCode(), 0 ^ (4 ^ 5 ^ 2 ^ 1));

    std::unordered_set<Board> set{board};
    // The lookup succeeds with highlight 3 because neither the hash nor the equality reads the
    // highlight.
    EXPECT_EQ(set.count(Board(3, board.Blocks())), 1U);
}

TEST(BoardTest, SolvedOnceBlockZeroPassesColumnFour) {
    // At column 4 a 2-cell block 0 covers columns 4 and 5 and is still inside the grid; at column
    // 5 it reaches into the exit.
    EXPECT_FALSE(BoardOf("H242 V002").IsSolved());
    EXPECT_TRUE(BoardOf("H252 V002").IsSolved());
    EXPECT_FALSE(Board(std::vector<Block>{}).IsSolved());
}

TEST(BoardTest, CopiesShareTheArrayThatAddNewValueAndSetBlockChange) {
    Board board = BoardOf("H202 V142 V342");
    const Board sharer = board;
    const Board separate(board.Blocks());

    // The value replaces the position along the block's axis and is not added to it: V142 with 3
    // becomes V342, not V442.
    EXPECT_EQ(board.AddNewValue(1, 3), V(3, 4, 2));
    EXPECT_EQ(sharer.Blocks()[1], V(3, 4, 2));
    EXPECT_EQ(separate.Blocks()[1], V(1, 4, 2));

    EXPECT_EQ(board.AddNewValue(0, 4), H(2, 4, 2)) << "horizontal: the value is the column";
    board.SetBlock(2, V(0, 5, 3));
    EXPECT_EQ(sharer.Blocks()[2], V(0, 5, 3));

    // Sharing a given array.
    auto blocks = std::make_shared<std::vector<Block>>(std::vector<Block>{H(2, 0, 2)});
    // Boards built on one shared_ptr use that very array, so a change through a shows in b.
    Board a(-1, blocks);
    const Board b(5, blocks);
    a.AddNewValue(0, 2);
    EXPECT_EQ(b.Blocks()[0], H(2, 2, 2));
    EXPECT_THROW(Board(0, std::shared_ptr<std::vector<Block>>()), std::invalid_argument);
}

TEST(BoardTest, IndexOutsideTheBoardIsRefused) {
    Board board = BoardOf("H202 V142");
    // With two blocks the valid indexes are 0 and 1, so 2 is the first one refused.
    EXPECT_THROW(board.AddNewValue(2, 0), std::out_of_range);
    EXPECT_THROW(board.AddNewValue(-1, 0), std::out_of_range);
    EXPECT_THROW(board.CalculateMovement(2), std::out_of_range);
    EXPECT_THROW(board.SetBlock(7, H(0, 0, 2)), std::out_of_range);
    // A refused call must leave the blocks as they were.
    EXPECT_EQ(board, BoardOf("H202 V142"));
}

}  // namespace
