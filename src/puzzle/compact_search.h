#pragma once

#include <optional>
#include <vector>

#include "puzzle/board.h"
#include "puzzle/board_solution.h"

namespace puzzle_search {

// The solver's fast path. It packs a board into 3 bits per block (each block keeps its row or
// column, only its position along its axis changes) and finds free cells with a bitboard, so a
// search node is one 64-bit word and one parent index.
//
// It covers every board the game can reach: 1 to 21 blocks, each at least one cell long, none
// overlapping, all inside the grid except that block 0 may stand one cell into the exit.
bool FitsCompactSearch(const std::vector<Block>& blocks);

// The same answer as the plain breadth-first search; `initial` must fit (see above).
std::optional<BoardSolution> SolveCompact(const Board& initial);

}  // namespace puzzle_search
