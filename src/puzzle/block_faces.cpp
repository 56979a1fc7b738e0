/*
 * Gives each block after the first a picture index within its set, and tests two blocks for
 * neighbouring cells by comparing their cells pairwise.
 */
#include "puzzle/block_faces.h"

#include <cstdlib>

namespace {

struct Cell {
    std::int32_t row, column;
};

std::vector<Cell> CellsOf(const Block& b) {
    std::vector<Cell> cells;
    for (std::int32_t k = 0; k < b.Length(); ++k)
        cells.push_back(b.IsHorizontal() ? Cell{b.Row(), b.Column() + k}
                                         : Cell{b.Row() + k, b.Column()});
    return cells;
}

}  // namespace

bool BlocksTouch(const Block& a, const Block& b) {
    for (const Cell& p : CellsOf(a))
        for (const Cell& q : CellsOf(b))
            if (std::abs(p.row - q.row) + std::abs(p.column - q.column) == 1) return true;
    return false;
}

std::vector<int> ChooseBlockFaces(const Board& board, int small_count, int big_count) {
    const std::vector<Block>& blocks = board.Blocks();
    std::vector<int> faces(blocks.size(), -1);
    for (std::size_t i = 1; i < blocks.size(); ++i) {
        const int count = blocks[i].Length() == 2 ? small_count : big_count;
        // The index runs over all blocks, not per set: with both counts 10, a 2-cell block 3 gets
        // 2 and a longer block 4 gets 3. An empty set leaves -1.
        if (count > 0) faces[i] = static_cast<int>((i - 1) % static_cast<std::size_t>(count));
    }
    return faces;
}
