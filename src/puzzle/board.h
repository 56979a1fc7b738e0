#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "puzzle/block.h"

// A 6 by 6 puzzle position: an ordered list of blocks, block 0 being the player's vehicle, which
// leaves through the exit at the right end of row HoleRow.
//
// Copies of a board share one block array. Only AddNewValue and SetBlock write into it, and every
// board sharing the array sees the change (the play controller's board relies on this). Every other
// operation that yields a changed board gives that board an array of its own.
class Board {
  public:
    static constexpr std::int32_t Width = 6;
    static constexpr std::int32_t Height = 6;
    static constexpr std::int32_t HoleRow = 2;

    // Free cells around one block, in each direction it can slide. A horizontal block has Up and
    // Down 0, a vertical one Left and Right 0.
    struct Movement {
        constexpr Movement(std::int32_t _Left, std::int32_t _Right, std::int32_t _Up,
                           std::int32_t _Down)
            : Left(_Left), Right(_Right), Up(_Up), Down(_Down) {}
        std::int32_t Left;
        std::int32_t Right;
        std::int32_t Up;
        std::int32_t Down;
        friend constexpr bool operator==(const Movement&, const Movement&) = default;
    };

    Board(std::int32_t highlightIndex, std::vector<Block> blocks);
    explicit Board(std::vector<Block> blocks);
    // Shares an existing array; a null array is refused with std::invalid_argument.
    Board(std::int32_t highlightIndex, std::shared_ptr<std::vector<Block>> blocks);

    // Copying shares the array. There is deliberately no move: a moved-from board would have none.
    Board(const Board&) = default;
    Board& operator=(const Board&) = default;

    const std::vector<Block>& Blocks() const { return *_blocks; }
    // The index of the block whose move produced this board; -1 for a board built directly.
    std::int32_t HighlightIndex() const { return _highlightIndex; }

    // Block 0 stands in the exit (column 5 or more). A board without blocks is never solved.
    bool IsSolved() const;

    // Same blocks in the same order; HighlightIndex takes no part.
    bool Equals(const Board& obj) const;
    friend bool operator==(const Board& a, const Board& b) { return a.Equals(b); }

    // XOR of the blocks' hashes. Weak (boards that swap positions between blocks collide), but it
    // is the board's own hash; the solver uses a stronger one internally.
    std::int32_t GetHashCode() const;

    // Every board one move away, block by block from block 0; per block the right (or up) run
    // first, then the left (or down) run, each farthest position first. The solver's choice
    // among equally short solutions, and so every hint, follows from this order.
    std::vector<Board> GetLegalMoves() const;

    // How far block `index` can slide each way; block 0 may go one cell past the right edge.
    // An index outside the board throws std::out_of_range.
    Movement CalculateMovement(std::int32_t index) const;

    // Writes val into block `index` of the shared array, as its column if it is horizontal and
    // as its row if it is vertical, and returns the changed block. Range and overlaps are the
    // caller's business; an index outside the board throws std::out_of_range.
    Block AddNewValue(std::int32_t index, std::int32_t val);

    // Replaces block `index` in the shared array (the play controller's set-up and undo).
    void SetBlock(std::int32_t index, const Block& block);

  private:
    std::size_t CheckedIndex(std::int32_t index) const;
    std::int32_t RunLength(std::size_t index, bool towardsStart) const;

    std::shared_ptr<std::vector<Block>> _blocks;
    std::int32_t _highlightIndex;
};

template <>
struct std::hash<Board> {
    std::size_t operator()(const Board& board) const noexcept {
        return static_cast<std::size_t>(static_cast<std::uint32_t>(board.GetHashCode()));
    }
};
