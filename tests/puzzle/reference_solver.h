#pragma once

#include <cstdint>
#include <optional>

#include "puzzle/board.h"
#include "puzzle/board_solution.h"

// The breadth-first search written out step by step as the puzzle's rules state it: whole boards
// as nodes, Board::GetLegalMoves for the successors, a known set under board equality, the goal
// tested when a node leaves the queue. The fast solver must give exactly its answers.
struct ReferenceResult {
    std::optional<BoardSolution> solution;
    std::int64_t nodesTaken = 0;  // boards taken from the front of the queue
    bool finished = true;         // false when the search gave up at its budget
};

enum class KnownSetHash {
    BoardHash,  // the board's own GetHashCode, as the rules have it
    Strong,     // same answer, for running the reference on many or large boards
};

// The plain search is slow; maxNodesTaken lets a test give up on boards with many reachable
// boards (the result is then unfinished and holds no solution).
ReferenceResult ReferenceFindSolutionBFS(const Board& initial,
                                         KnownSetHash hash = KnownSetHash::BoardHash,
                                         std::int64_t maxNodesTaken = INT64_MAX);
