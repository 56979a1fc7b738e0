#include "puzzle/fewest_moves.h"

#include <array>

namespace {
// The solver's move counts of the easy puzzles as laid out for play (car at column 0).
constexpr std::array<std::int32_t, 30> kSolverMoves = {2, 3, 3, 3, 4, 4, 5, 4, 4, 5,  //
                                                       5, 5, 4, 5, 6, 6, 4, 4, 4, 4,  //
                                                       5, 7, 5, 5, 5, 4, 5, 4, 4, 5};
}  // namespace

std::int32_t FewestPlayerMoves(std::int32_t level) {
    if (level < 0 || static_cast<std::size_t>(level) >= kSolverMoves.size()) return -1;
    return kSolverMoves[static_cast<std::size_t>(level)] - 1;
}
