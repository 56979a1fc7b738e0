#pragma once

#include <cstdint>
#include <vector>

#include "puzzle/board.h"

// Which picture of its set each block of a board shows: block i the (i - 1)th of its set (2-cell
// blocks draw from one set, longer ones from the other). The sets share one palette in the same
// order, long enough for every block of a board, so no two blocks of a board share a colour and a
// block keeps its colour through every reset and restart. Block 0 (the car) gets -1: it has a
// colour of its own.
std::vector<int> ChooseBlockFaces(const Board& board, int small_count, int big_count);

// The two blocks have cells side by side (sharing an edge).
bool BlocksTouch(const Block& a, const Block& b);
