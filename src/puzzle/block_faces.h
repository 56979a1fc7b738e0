#pragma once

#include <cstdint>
#include <vector>

#include "puzzle/board.h"

// Which picture of its set each block of a board shows (2-cell blocks draw from one set, longer
// ones from the other). The choice depends only on the board and the level, so a block keeps its
// colour through every reset and restart, and no block shows the same picture as a block it
// touches along an edge, so two neighbours never read as one shape. Block 0 (the car) gets -1.
std::vector<int> ChooseBlockFaces(const Board& board, std::int32_t level, int small_count,
                                  int big_count);

// The two blocks have cells side by side (sharing an edge).
bool BlocksTouch(const Block& a, const Block& b);
