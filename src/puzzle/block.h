#pragma once

#include <cstdint>

// The axis a block slides along. It never changes during play.
class BlockOrientation {
  public:
    enum class Orientation : std::int32_t { Horizontal = 0, Vertical = 1 };
};

// One rectangular piece, one cell wide. (Row, Column) is its first cell: the left cell of a
// horizontal block, the top cell of a vertical one. A block is a plain value without identity;
// nothing here keeps it inside the grid, the move rules of Board do that.
class Block {
  public:
    // All fields zero: what a freshly created drag component holds before the controller sets it.
    constexpr Block() = default;
    constexpr Block(BlockOrientation::Orientation orientation, std::int32_t row, std::int32_t col,
                    std::int32_t length)
        : _row(row), _col(col), _length(length), _orientation(orientation) {}

    constexpr std::int32_t Row() const { return _row; }
    constexpr std::int32_t Column() const { return _col; }
    constexpr std::int32_t Length() const { return _length; }
    constexpr BlockOrientation::Orientation Orientation() const { return _orientation; }
    constexpr bool IsHorizontal() const {
        return _orientation == BlockOrientation::Orientation::Horizontal;
    }

    // True when the two blocks share at least one cell; the grid's edges play no part.
    bool Intersects(const Block& other) const;

    // Row ^ Column ^ Length ^ orientation value; a board folds these together.
    constexpr std::int32_t GetHashCode() const {
        return _row ^ _col ^ _length ^ static_cast<std::int32_t>(_orientation);
    }

    friend constexpr bool operator==(const Block&, const Block&) = default;

  private:
    static constexpr bool IsInRange(std::int32_t x, std::int32_t start, std::int32_t end) {
        return start <= x && x <= end;
    }

    std::int32_t _row = 0;
    std::int32_t _col = 0;
    std::int32_t _length = 0;
    BlockOrientation::Orientation _orientation = BlockOrientation::Orientation::Horizontal;
};
