#pragma once

#include <optional>
#include <vector>

#include "puzzle/board.h"
#include "puzzle/board_solution.h"

// The puzzle's solver and its stored boards. Stateless: every operation is static.
class Puzzle {
  public:
    // A shortest solution of `initial`, or none when no sequence of moves frees block 0. Among
    // equally short solutions it returns the one a plain breadth-first search over
    // Board::GetLegalMoves finds first, so the hints follow the move order of the rules.
    // Moves[0] is `initial` itself and shares its block array, which must not change while the
    // search runs. A board without blocks has no solution.
    static std::optional<BoardSolution> FindSolutionBFS(const Board& initial);

    // The stored puzzle lists, in catalogue order. Every call builds fresh boards with arrays of
    // their own (HighlightIndex -1), so a caller may change them freely. The game plays the easy
    // list; its block 0 is moved to column 0 before play.
    static std::vector<Board> EasyPuzzles();
    static std::vector<Board> MediumPuzzles();
    static std::vector<Board> HardPuzzles();
};
