#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "puzzle/board.h"

// A board packed for the searches: each block keeps its row or column, so a position is 3 bits
// per block (its place along its axis) in one 64-bit key, and the occupied cells are bitboards
// worked out from per-block tables.
namespace puzzle_search {

constexpr std::size_t kMaxBlocks = 21;  // 21 blocks x 3 bits fit a 64-bit key, top bit clear
constexpr int kBitsPerBlock = 3;
constexpr int kStride = 8;  // cell (r, c) is bit r * 8 + c by rows, c * 8 + r by columns
// Always occupied: stands for "no cell" where a block has nowhere to go (a grid edge).
constexpr std::uint64_t kWall = std::uint64_t{1} << 63;

constexpr std::uint64_t Cell(int bit) {
    return std::uint64_t{1} << bit;
}

// Every block's cells, kept twice: by rows (bit r * 8 + c; column 6 is the exit cell) and by
// columns (bit c * 8 + r), so that the cells of any block's line are one byte of one of them.
struct Cells {
    std::uint64_t rows = 0;
    std::uint64_t columns = 0;
};

// The fixed part of one block, worked out once per layout, per position along its axis.
struct BlockShape {
    std::array<Cells, 8> cells{};
    // By rows: the cell just ahead of the block and the one just behind it, kWall where the
    // block may not go. A block whose two neighbours are occupied cannot move at all.
    std::array<std::uint64_t, 8> neighbours{};
    // By rows: every cell the block covers on its way between two positions, by the lower
    // position times 8 plus the higher one; and every cell of its line.
    std::array<std::uint64_t, 64> swept{};
    // The blocks whose lines meet swept[...]: the only ones whose moves may not commute with a
    // move of this block over that stretch.
    std::array<std::uint32_t, 64> crossing{};
    std::uint64_t line = 0;
    int lineShift = 0;  // where the block's line starts in its occupancy
    int length = 0;
    int lastPos = 0;  // farthest position the block may be tried at
    int edgePos = 0;  // position touching the far edge: no forward run from there
    bool horizontal = false;
};

struct Layout {
    std::size_t count = 0;
    // Per position of block 0: the cells that must be free for it to slide into the exit from
    // there (to its last position, since nothing but block 0 stands beyond the grid's edge);
    // kWall where it cannot.
    std::array<std::uint64_t, 8> exitWay{};
    std::array<Block, kMaxBlocks> original{};
    std::array<BlockShape, kMaxBlocks> shape{};
};

constexpr int FieldShift(std::size_t index) {
    return static_cast<int>(index) * kBitsPerBlock;
}

constexpr int PositionIn(std::uint64_t key, std::size_t index) {
    return static_cast<int>((key >> FieldShift(index)) & 7U);
}

constexpr std::uint64_t WithPosition(std::uint64_t key, std::size_t index, int position) {
    return (key & ~(std::uint64_t{7} << FieldShift(index))) | static_cast<std::uint64_t>(position)
                                                                  << FieldShift(index);
}

// A block's column if it is horizontal, its row if it is vertical.
int PositionAlongAxis(const Block& block);

// 1 to 21 blocks, each at least one cell long, none overlapping, all inside the grid except
// that block 0 may stand one cell into the exit: what a key can hold.
bool FitsPacking(const std::vector<Block>& blocks);

// `blocks` must fit the packing.
Layout MakeLayout(const std::vector<Block>& blocks);

std::uint64_t KeyOf(const std::vector<Block>& blocks);
Cells CellsOf(const Layout& layout, std::uint64_t key);
Board Unpack(const Layout& layout, std::uint64_t key, std::int32_t highlightIndex);

// How far a block at `pos` can slide towards its far end and towards position 0. The cells
// ahead of and behind the block are not its own, so the occupancy of all blocks serves.
inline std::pair<int, int> Runs(const BlockShape& shape, int pos, const Cells& cells) {
    const auto line = static_cast<unsigned>(
        ((shape.horizontal ? cells.rows : cells.columns) >> shape.lineShift) & 0xFFU);
    int forward = 0;
    if (pos != shape.edgePos) {
        const unsigned ahead = line >> (pos + shape.length);
        forward = std::min(ahead == 0 ? 8 : std::countr_zero(ahead), shape.lastPos - pos);
    }
    const unsigned behind = line & ((1U << pos) - 1U);
    const int backward = behind == 0 ? pos : pos - 1 - (31 - std::countl_zero(behind));
    return {forward, backward};
}

// How a board was reached in a breadth-first walk: the block that moved into it and where
// from, and the block that moved into its parent; kNoBlock where there is no such move (a start
// board, and a board found from one).
struct Step {
    std::uint8_t block;
    std::uint8_t from;
    std::uint8_t before;
};
inline constexpr std::uint8_t kNoBlock = 0xFF;

// In a breadth-first walk (boards expanded in the order they were found, each board's moves
// listed block by block from block 0) most successors of a board are known already, and a
// look-up is the dearest part of a board. These successors are surely known:
// - the board it came from (the parent);
// - every move of the block that moved last (block j): it slides along the same free stretch
//   as it did on the parent board, whose successors were all listed before this board's turn.
//   Block 0 is the exception: from the column that touches the edge it had no move into the
//   exit, which it may have from here;
// - a move of block i that commutes with the last move (neither block stands in the other's
//   way, before or after), when the board of i's move on the parent board was found before
//   this one. It then was expanded before this board, and its successors, the one by j's move
//   among them, are known now. It was found before this board when the parent's expansion
//   listed it before this board (i < j), or when it was known before that expansion began: i
//   (not block 0, see above) moved into the parent board, or (i > j) it is not among the
//   parent's children found after this board, which follow this board directly. Block 0 takes
//   part too: whether it may slide into the exit depends on its own column, which the other
//   block's move leaves as it was.
// Leaving out known successors changes neither the order in which boards are found nor when.
struct KnownMoves {
    std::uint32_t todo = 0;        // the blocks whose moves are to be listed
    std::uint32_t checkEach = 0;   // of those, the ones whose commuting moves are known
    std::uint64_t parent = 0;      // the parent's key; the board's own for a start board
    std::uint64_t leftBehind = 0;  // by rows: where block j stood
    std::uint64_t path = 0;        // by rows: every cell block j covered on its way

    // For a block of checkEach: its move from `pos` to `to` commutes with the last move.
    bool Commutes(const BlockShape& shape, int pos, int to) const {
        const std::uint64_t way =
            shape.swept[static_cast<std::size_t>(std::min(pos, to) * 8 + std::max(pos, to))];
        const std::uint64_t lands = shape.cells[static_cast<std::size_t>(to)].rows;
        return (way & leftBehind) == 0 && (lands & path) == 0;
    }
};

// `laterSiblings`: the blocks moved into the parent's children found after this board.
inline KnownMoves SurelyKnownMoves(const Layout& layout, std::uint64_t key, Step step,
                                   std::uint32_t laterSiblings) {
    const std::uint32_t all = (std::uint32_t{1} << layout.count) - 1U;
    KnownMoves known{all, 0, key, 0, 0};
    if (step.block == kNoBlock) return known;
    const std::size_t j = step.block;
    known.parent = WithPosition(key, j, step.from);
    const BlockShape& moved = layout.shape[j];
    const int to = PositionIn(key, j);
    const auto span =
        static_cast<std::size_t>(std::min<int>(step.from, to) * 8 + std::max<int>(step.from, to));
    known.leftBehind = moved.cells[step.from].rows;
    known.path = moved.swept[span];
    std::uint32_t eligible = ~laterSiblings;
    if (step.before != kNoBlock && step.before != 0) eligible |= std::uint32_t{1} << step.before;
    eligible &= all & ~(std::uint32_t{1} << j);
    const std::uint32_t lastMoved = j == 0 ? 0 : std::uint32_t{1} << j;
    known.todo = all & ~lastMoved & ~(eligible & ~moved.crossing[span]);
    known.checkEach = eligible & moved.crossing[span];
    return known;
}

}  // namespace puzzle_search
