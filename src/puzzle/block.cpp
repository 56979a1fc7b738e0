/*
 * Tests two blocks for a shared cell by comparing inclusive cell ranges, with one case for each
 * pairing of directions.
 */
#include "puzzle/block.h"

bool Block::Intersects(const Block& other) const {
    const Block& a = *this;
    const Block& b = other;
    const std::int32_t aLast = a._length - 1;
    const std::int32_t bLast = b._length - 1;
    if (a.IsHorizontal() && b.IsHorizontal()) {
        if (a._row != b._row) return false;
        // The first two tests find an end of a inside b, the last two an end of b inside a, which
        // covers one block enclosing the other. Columns 0-1 and 1-3 meet at 1; columns 0-1 and 2-4
        // only adjoin and give false.
        return IsInRange(a._col, b._col, b._col + bLast) ||
               IsInRange(a._col + aLast, b._col, b._col + bLast) ||
               IsInRange(b._col, a._col, a._col + aLast) ||
               IsInRange(b._col + bLast, a._col, a._col + aLast);
    }
    if (!a.IsHorizontal() && !b.IsHorizontal()) {
        if (a._col != b._col) return false;
        return IsInRange(a._row, b._row, b._row + bLast) ||
               IsInRange(a._row + aLast, b._row, b._row + bLast) ||
               IsInRange(b._row, a._row, a._row + aLast) ||
               IsInRange(b._row + bLast, a._row, a._row + aLast);
    }
    if (!a.IsHorizontal()) {  // a vertical, b horizontal
        // Crossing blocks can share just the cell at b's row and a's column, so both must lie
        // within the other's span.
        return IsInRange(b._row, a._row, a._row + aLast) &&
               IsInRange(a._col, b._col, b._col + bLast);
    }
    return IsInRange(a._row, b._row, b._row + bLast) &&  // a horizontal, b vertical
           IsInRange(b._col, a._col, a._col + aLast);
}
