#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "puzzle/board.h"
#include "puzzle/board_solution.h"

// Text forms of boards, shared by the solver tool and the headless runner.
//
// Grid string: 36 characters, row 0 from column 0 to 5, then row 1, and so on; '.' a free cell,
// 'x' block 0, 'a', 'b', 'c', ... blocks 1, 2, 3, ... A lone 'x' in column 5 is block 0 standing
// in the exit (a 2-cell block whose second cell is outside the grid).
//
// Block list: blocks in index order separated by spaces, each as H or V, then row, column and
// length as single digits ("H202 V142 V342").

// Either a board or the reason the text is not one.
struct ParsedBoard {
    std::optional<Board> board;
    std::string error;
};

// Both forms accept every board the puzzle can show: blocks 2 or 3 cells long, inside the grid
// (block 0 may stand one cell into the exit), not overlapping, block 0 present and horizontal.
ParsedBoard ParseGridString(std::string_view text);
ParsedBoard ParseBlockList(std::string_view text);
// Either form, told apart by the first character; surrounding white space is ignored.
ParsedBoard ParseBoardText(std::string_view text);

// Input text as a message shows it: printable ASCII as is, a backslash as \\, every other byte
// as \xNN (so no terminal control sequence gets through), and text longer than `limit` bytes
// cut there and marked with its full length.
std::string ShownText(std::string_view text, std::size_t limit = 40);

// Cells outside the grid are not shown. Blocks past the 23rd have no letter and show as '?'.
std::string ToGridString(const Board& board);
std::string ToBlockList(const Board& board);

// "2 1:0 0:5": the move count, then each move as the moved block's index and its new column
// (horizontal) or row (vertical).
std::string SolutionMoves(const BoardSolution& solution);
