#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "puzzle/board.h"
#include "puzzle/board_text.h"

// Boards for tests, written in the block-list notation ("H202 V142 V342"); a malformed list is a
// fault in the test itself and throws.
inline Board BoardOf(std::string_view blockList) {
    ParsedBoard parsed = ParseBlockList(blockList);
    if (!parsed.board) throw std::invalid_argument("test board: " + parsed.error);
    return *parsed.board;
}

inline Block H(int row, int col, int length) {
    return Block(BlockOrientation::Orientation::Horizontal, row, col, length);
}
inline Block V(int row, int col, int length) {
    return Block(BlockOrientation::Orientation::Vertical, row, col, length);
}
