#pragma once

#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

#include "puzzle/board.h"

// One node of a breadth-first search over boards: the board, how many moves from the start it
// lies, and the node it was reached from (none for the start node).
struct BoardMove {
    ::Board Board{std::vector<Block>{}};
    std::int32_t MoveCount = 0;
    std::shared_ptr<const BoardMove> PreviousMove;
    // Carried by the start node only; the search keeps its known boards elsewhere.
    std::shared_ptr<std::unordered_set<::Board>> KnownBoards;
};

// A shortest way out: MoveCount moves and the MoveCount + 1 boards along it. Moves lists them as
// the game's solution stack reads from its top: Moves[0] is the start board, Moves[k] the board
// after the k-th move, Moves[MoveCount] the solved board. Consecutive boards differ in exactly
// one block, whose index is the later board's HighlightIndex.
struct BoardSolution {
    std::int32_t MoveCount = 0;
    std::vector<::Board> Moves;
};
