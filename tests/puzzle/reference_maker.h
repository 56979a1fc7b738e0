#pragma once

#include <cstdint>

#include "puzzle/board.h"
#include "puzzle/board_maker.h"

// The board maker's climb written out plainly, every layout it tries walked afresh: the boards
// it gives are the ones every version of the game has given for a seed, so the maker's own
// short cuts must give exactly these.
MadeBoard ReferenceMakeBoard(Band band, std::uint64_t seed, const Board* from = nullptr);
