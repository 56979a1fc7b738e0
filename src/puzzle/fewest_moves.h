#pragma once

#include <cstdint>

// The fewest moves a player needs for each easy puzzle (0-based level). The solver counts the
// car's own slide into the exit as the last move; a player instead taps the car once its row is
// clear, so a player's count is one less. -1 for a level that does not exist.
std::int32_t FewestPlayerMoves(std::int32_t level);
