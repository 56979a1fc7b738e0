/*
 * Picks a picture index for each block so that touching blocks of the same size class differ where
 * possible. It is a greedy pass in block order, so the result depends on that order and is the
 * same for the same board, level and counts.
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
    // A distance of 1 means two cells share an edge; diagonal neighbours have 2 and do not count.
    for (const Cell& p : CellsOf(a))
        for (const Cell& q : CellsOf(b))
            if (std::abs(p.row - q.row) + std::abs(p.column - q.column) == 1) return true;
    return false;
}

std::vector<int> ChooseBlockFaces(const Board& board, std::int32_t level, int small_count,
                                  int big_count) {
    const std::vector<Block>& blocks = board.Blocks();
    // Block 0, and blocks whose class has no pictures, keep -1.
    std::vector<int> faces(blocks.size(), -1);
    auto small = [](const Block& b) { return b.Length() == 2; };
    for (std::size_t i = 1; i < blocks.size(); ++i) {
        const int count = small(blocks[i]) ? small_count : big_count;
        if (count <= 0) continue;
        // Levels start the round of colours at different places, so they do not all look alike.
        const int first = static_cast<int>((static_cast<std::size_t>(level) * 3 + i) %
                                           static_cast<std::size_t>(count));
        // Stays in place if every candidate is taken. For level 2, block 3 and four pictures, (6 +
        // 3) % 4 gives 1, and the tries run 1, 2, 3, 0.
        faces[i] = first;
        for (int step = 0; step < count; ++step) {
            const int candidate = (first + step) % count;
            bool taken = false;
            // Only earlier blocks have their final face yet. Small and big blocks are numbered
            // separately, so equal indices across the two do not clash.
            for (std::size_t j = 1; j < i && !taken; ++j)
                taken = faces[j] == candidate && small(blocks[j]) == small(blocks[i]) &&
                        BlocksTouch(blocks[i], blocks[j]);
            if (!taken) {
                faces[i] = candidate;
                break;
            }
        }
    }
    return faces;
}
