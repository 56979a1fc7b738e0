#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "puzzle/board.h"

// Every board reachable from one layout, walked whole: what the board generator needs to find
// the hardest position of a layout. A position is packed as 3 bits per block (each block keeps
// its row or column, only its place along its axis changes), so the layout may hold at most 21
// blocks, inside the grid and not overlapping (block 0 may stand one cell into the exit).
class StateSpace {
  public:
    // Fewest moves from a position to any solved one; none when no solved position is reachable.
    static constexpr std::int32_t kUnsolvable = -1;

    // The positions reachable from `start`, with each one's fewest moves to a solved position.
    // Refuses (returns none) a start the packing cannot hold, and one that reaches more than
    // `most` positions.
    static std::optional<StateSpace> Walk(const Board& start, std::size_t most = 1u << 26);

    std::size_t size() const { return keys_.size(); }
    Board BoardAt(std::size_t index) const;
    std::int32_t MovesToSolve(std::size_t index) const { return distance_[index]; }

    // The positions that need the most moves (the last of the backward walk's layers), in the
    // order they were found; empty when nothing of the set is solvable.
    std::vector<std::size_t> Hardest() const;
    std::int32_t MostMoves() const { return most_; }

  private:
    explicit StateSpace(std::vector<Block> layout) : layout_(std::move(layout)) {}
    bool WalkFrom(std::uint64_t start, std::size_t most);

    std::vector<Block> layout_;
    std::vector<std::uint64_t> keys_;
    std::vector<std::int32_t> distance_;
    std::vector<std::uint32_t> hardest_;
    std::int32_t most_ = kUnsolvable;
};
