#pragma once

#include <optional>

#include "puzzle/board.h"
#include "puzzle/board_solution.h"

namespace baseline_search {

// The earlier compact breadth-first search; `initial` must fit the compact form (see
// puzzle_search::FitsCompactSearch). Same answers as Puzzle::FindSolutionBFS.
std::optional<BoardSolution> SolveCompact(const Board& initial);

}  // namespace baseline_search
