/*
 * Turns a list of blocks into lookup tables plus a 64-bit key of positions, and turns keys back
 * into boards. FitsPacking has to accept the blocks first, because MakeLayout and KeyOf index
 * fixed arrays and shift bits without checks of their own. The layout holds what stays the same
 * while blocks slide and the key holds what changes, so CellsOf and Unpack need both, made from
 * the same blocks in the same order.
 */
#include "puzzle/packed_layout.h"

namespace puzzle_search {
namespace {

// Only a horizontal block 0 gets the extra column; a vertical one is held to the grid like the
// rest. Length is tested first because a block of no cells could pass the bounds.
bool InsideGrid(const Block& block, bool isPlayer) {
    if (block.Length() < 1) return false;
    if (block.IsHorizontal()) {
        const int limit = isPlayer ? Board::Width + 1 : Board::Width;
        return block.Row() >= 0 && block.Row() < Board::Height && block.Column() >= 0 &&
               block.Column() + block.Length() <= limit;
    }
    return block.Column() >= 0 && block.Column() < Board::Width && block.Row() >= 0 &&
           block.Row() + block.Length() <= Board::Height;
}

}  // namespace

int PositionAlongAxis(const Block& block) {
    return block.IsHorizontal() ? block.Column() : block.Row();
}

Layout MakeLayout(const std::vector<Block>& blocks) {
    Layout layout;
    layout.count = blocks.size();
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const Block& block = blocks[i];
        BlockShape& shape = layout.shape[i];
        layout.original[i] = block;
        shape.horizontal = block.IsHorizontal();
        // Row 2 gives 16: shifting the by-rows board right by 16 brings that row into the lowest
        // byte. A vertical block's column works the same way in the by-columns board.
        shape.lineShift = (shape.horizontal ? block.Row() : block.Column()) * kStride;
        shape.length = block.Length();
        shape.edgePos = (shape.horizontal ? Board::Width : Board::Height) - block.Length();
        // On a grid 6 wide, a horizontal block 0 of length 2 has edgePos 4 and lastPos 5, one cell
        // into the exit.
        shape.lastPos = shape.edgePos + (i == 0 && shape.horizontal ? 1 : 0);
        auto byRows = [&](int along) {
            return shape.horizontal ? Cell(block.Row() * kStride + along)
                                    : Cell(along * kStride + block.Column());
        };
        for (int pos = 0; pos <= shape.lastPos; ++pos) {
            Cells& cells = shape.cells[static_cast<std::size_t>(pos)];
            for (int k = 0; k < block.Length(); ++k) {
                const int row = shape.horizontal ? block.Row() : pos + k;
                const int col = shape.horizontal ? pos + k : block.Column();
                cells.rows |= Cell(row * kStride + col);
                cells.columns |= Cell(col * kStride + row);
            }
            // Block 0 at edgePos gets no forward cell although lastPos lies beyond: it enters the
            // exit only in a slide begun further back.
            const bool canAdvance = pos != shape.edgePos && pos < shape.lastPos;
            shape.neighbours[static_cast<std::size_t>(pos)] =
                (canAdvance ? byRows(pos + block.Length()) : kWall) |
                (pos > 0 ? byRows(pos - 1) : kWall);
            shape.line |= cells.rows;
        }
        for (int low = 0; low <= shape.lastPos; ++low) {
            std::uint64_t span = 0;
            for (int high = low; high <= shape.lastPos; ++high) {
                // Only slots with low <= high are filled, so readers must order the two positions.
                // Length 2 going from 1 to 3 is slot 11 and covers places 1 to 4 of the line.
                span |= shape.cells[static_cast<std::size_t>(high)].rows;
                shape.swept[static_cast<std::size_t>(low * 8 + high)] = span;
            }
        }
    }
    const BlockShape& car = layout.shape[0];
    const int exitPos = Board::Width - 1;  // the first position of block 0 that is solved
    for (int pos = 0; pos <= car.lastPos; ++pos) {
        std::uint64_t& way = layout.exitWay[static_cast<std::size_t>(pos)];
        way = kWall;
        // With width 6, a block 0 of length 3 has lastPos 4, short of exitPos 5, so its entries
        // all stay kWall. Length 2 at column 1 sweeps columns 1 to 6 and, less its own 1 and 2,
        // needs 3 to 6 free.
        if (!car.horizontal || pos == car.edgePos || pos >= exitPos || car.lastPos < exitPos)
            continue;
        way = car.swept[static_cast<std::size_t>(pos * 8 + exitPos)] & ~car.cells[pos].rows;
    }
    // Per cell, the blocks whose lines hold it; a stretch crosses the lines of its cells.
    std::array<std::uint32_t, 64> linesAt{};
    for (std::size_t i = 0; i < layout.count; ++i) {
        for (std::uint64_t line = layout.shape[i].line; line != 0; line &= line - 1)
            linesAt[static_cast<std::size_t>(std::countr_zero(line))] |= std::uint32_t{1} << i;
    }
    for (std::size_t i = 0; i < layout.count; ++i) {
        BlockShape& shape = layout.shape[i];
        for (int low = 0; low <= shape.lastPos; ++low) {
            std::uint32_t crossed = 0;
            for (int high = low; high <= shape.lastPos; ++high) {
                // The block's own bit ends up in here too, since its line holds its cells;
                // SurelyKnownMoves masks it out.
                for (std::uint64_t cells = shape.cells[static_cast<std::size_t>(high)].rows;
                     cells != 0; cells &= cells - 1)
                    crossed |= linesAt[static_cast<std::size_t>(std::countr_zero(cells))];
                shape.crossing[static_cast<std::size_t>(low * 8 + high)] = crossed;
            }
        }
    }
    return layout;
}

bool FitsPacking(const std::vector<Block>& blocks) {
    if (blocks.empty() || blocks.size() > kMaxBlocks) return false;
    std::uint64_t occupied = 0;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const Block& block = blocks[i];
        // Bounds come before the bit work, as a negative row or column could give Cell an invalid
        // shift.
        if (!InsideGrid(block, i == 0)) return false;
        for (int k = 0; k < block.Length(); ++k) {
            const int row = block.IsHorizontal() ? block.Row() : block.Row() + k;
            const int col = block.IsHorizontal() ? block.Column() + k : block.Column();
            const std::uint64_t cell = Cell(row * kStride + col);
            if (occupied & cell) return false;
            occupied |= cell;
        }
    }
    return true;
}

// Positions 2 and 5 for blocks 0 and 1 give 2 + 5 * 8 = 42. Rows, lengths and orientations are
// left out, so keys compare only within one layout.
std::uint64_t KeyOf(const std::vector<Block>& blocks) {
    std::uint64_t key = 0;
    for (std::size_t i = 0; i < blocks.size(); ++i)
        key = WithPosition(key, i, PositionAlongAxis(blocks[i]));
    return key;
}

Cells CellsOf(const Layout& layout, std::uint64_t key) {
    Cells cells;
    for (std::size_t i = 0; i < layout.count; ++i) {
        // A position past the block's lastPos would find an empty entry, and the block would
        // vanish from the occupancy.
        const Cells& own = layout.shape[i].cells[static_cast<std::size_t>(PositionIn(key, i))];
        cells.rows |= own.rows;
        cells.columns |= own.columns;
    }
    return cells;
}

// Undoes KeyOf: the place along the axis comes from the key, and the one stored in the original
// block is ignored.
Board Unpack(const Layout& layout, std::uint64_t key, std::int32_t highlightIndex) {
    std::vector<Block> blocks;
    blocks.reserve(layout.count);
    for (std::size_t i = 0; i < layout.count; ++i) {
        const Block& block = layout.original[i];
        const int pos = PositionIn(key, i);
        blocks.push_back(block.IsHorizontal()
                             ? Block(block.Orientation(), block.Row(), pos, block.Length())
                             : Block(block.Orientation(), pos, block.Column(), block.Length()));
    }
    return Board(highlightIndex, std::move(blocks));
}

}  // namespace puzzle_search
