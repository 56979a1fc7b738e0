/*
 * Turns puzzle boards into text and back. Text enters through ParseBoardText, which trims it and
 * picks a parser by its first character. Both parsers stop at the first problem and return its
 * description in place of a board; a Board is built only after the last check has passed, so a
 * half-read board never reaches a caller. The writers go the other way, from a board's ordered
 * block list to a grid, a block list or a list of moves. A block's place in that list is its
 * identity throughout: it decides the letter and the number used in messages.
 */
#include "puzzle/board_text.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace {

constexpr std::size_t kGridCells = static_cast<std::size_t>(Board::Width * Board::Height);
constexpr char kFree = '.';
constexpr char kPlayer = 'x';
constexpr int kLetteredBlocks = 23;  // 'a' to 'w'; 'x' is block 0

using Orientation = BlockOrientation::Orientation;

struct Cell {
    int row;
    int col;
};

// The board stays empty here; a successful parse does the reverse and leaves the error text empty,
// so callers can tell the two apart by the optional alone.
ParsedBoard Fail(std::string message) {
    return ParsedBoard{std::nullopt, std::move(message)};
}

std::string Where(int row, int col) {
    return "row " + std::to_string(row) + ", column " + std::to_string(col);
}

// A space falls below 0x21 and is reported as "byte 32", since a quoted blank is hard to see in a
// message. The cast to unsigned char keeps bytes from 0x80 up from turning negative where char is
// signed.
std::string Shown(char c) {
    const auto code = static_cast<unsigned char>(c);
    if (code >= 0x21 && code < 0x7f) return std::string("'") + c + "'";
    return "byte " + std::to_string(code);
}

// Inverse of the letter lookup in ParseGridString: index 1 gives 'a', 23 gives 'w', and 24 onwards
// gives '?', which that parser refuses.
char LetterOf(std::size_t index) {
    if (index == 0) return kPlayer;
    if (index > static_cast<std::size_t>(kLetteredBlocks)) return '?';
    return static_cast<char>('a' + static_cast<int>(index) - 1);
}

std::string NameOf(std::size_t index) {
    return index == 0 ? std::string("block 0 (x)")
                      : "block '" + std::string(1, LetterOf(index)) + "'";
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Needed because a grid string must have exactly 36 characters, so even one trailing newline would
// fail the length test.
std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// Cells come in reading order, so the first one is the block's first cell.
std::optional<Block> StraightLine(const std::vector<Cell>& cells) {
    const auto length = static_cast<int>(cells.size());
    // Also protects the reads of cells[0] below from an empty list. With at least two cells,
    // sameRow and sameCol cannot both hold.
    if (length < 2 || length > 3) return std::nullopt;
    bool sameRow = true;
    bool sameCol = true;
    for (int k = 0; k < length; ++k) {
        const Cell& cell = cells[static_cast<std::size_t>(k)];
        // Each cell must lie exactly k steps from the first, so gaps and bends fail as well. Cells
        // (0,5) and (1,0) are neighbours in the text but differ in row and column, and match
        // neither line.
        sameRow = sameRow && cell.row == cells[0].row && cell.col == cells[0].col + k;
        sameCol = sameCol && cell.col == cells[0].col && cell.row == cells[0].row + k;
    }
    if (sameRow) return Block(Orientation::Horizontal, cells[0].row, cells[0].col, length);
    if (sameCol) return Block(Orientation::Vertical, cells[0].row, cells[0].col, length);
    return std::nullopt;
}

// Checks upper bounds only, because the row and column come from single digits and cannot be
// negative. For block 0, H252 passes since 5 + 2 = 7 is within the widened limit; for another
// block the limit is 6 and it is refused.
bool InsideGrid(const Block& block, bool isPlayer) {
    if (block.IsHorizontal()) {
        const int limit = isPlayer ? Board::Width + 1 : Board::Width;  // the exit cell
        return block.Row() < Board::Height && block.Column() + block.Length() <= limit;
    }
    return block.Column() < Board::Width && block.Row() + block.Length() <= Board::Height;
}

}  // namespace

// The limit counts input bytes, not characters written, so escapes can make the result longer than
// the limit. Byte 0x1b becomes \x1b: the high four bits give '1', the low four give 'b'.
std::string ShownText(std::string_view text, std::size_t limit) {
    constexpr char kHex[] = "0123456789abcdef";
    std::string shown;
    for (std::size_t at = 0; at < text.size() && at < limit; ++at) {
        const auto code = static_cast<unsigned char>(text[at]);
        // Has to come before the printable range, which contains the backslash; otherwise an
        // escaped byte and the same characters typed literally would look alike.
        if (code == '\\') {
            shown += "\\\\";
        } else if (code >= 0x20 && code < 0x7f) {
            shown += static_cast<char>(code);
        } else {
            shown += "\\x";
            shown += kHex[code >> 4];
            shown += kHex[code & 0xf];
        }
    }
    if (text.size() > limit) shown += "... (" + std::to_string(text.size()) + " bytes)";
    return shown;
}

ParsedBoard ParseGridString(std::string_view text) {
    if (text.size() != kGridCells) {
        return Fail("wrong length: " + std::to_string(text.size()) +
                    " characters, a grid string has 36");
    }
    // One slot for block 0 and one for each letter. Overlaps need no test in this form, since a
    // character can belong to one block only.
    std::array<std::vector<Cell>, kLetteredBlocks + 1> cellsOf;
    std::size_t count = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        // Position 16, for example, is row 2, column 4.
        const int row = static_cast<int>(at) / Board::Width;
        const int col = static_cast<int>(at) % Board::Width;
        if (c == kFree) continue;
        std::size_t index = 0;
        if (c == kPlayer) {
            index = 0;
        } else if (c >= 'a' && c < 'a' + kLetteredBlocks) {
            index = static_cast<std::size_t>(c - 'a') + 1;
        } else {
            return Fail("unknown character " + Shown(c) + " at " + Where(row, col) +
                        " (expected '.', 'x' or a letter from 'a' to 'w')");
        }
        cellsOf[index].push_back(Cell{row, col});
        // Holds the highest index seen plus one, not the number of different letters. With 'a' and
        // 'c' but no 'b' it is 4, so the loop below reaches the empty slot 2 and reports the gap.
        if (index + 1 > count) count = index + 1;
    }
    if (cellsOf[0].empty()) return Fail("no block 0 (x)");

    std::vector<Block> blocks;
    blocks.reserve(count);
    for (std::size_t index = 0; index < count; ++index) {
        const std::vector<Cell>& cells = cellsOf[index];
        if (cells.empty()) {
            return Fail(NameOf(index) +
                        " is missing: blocks are lettered a, b, c, ... without gaps");
        }
        // Must precede StraightLine, which refuses a single cell. The length is set to 2 because
        // the second cell lies past the right edge and has no character in the text.
        if (index == 0 && cells.size() == 1 && cells[0].col == Board::Width - 1) {
            blocks.emplace_back(Orientation::Horizontal, cells[0].row, cells[0].col, 2);
            continue;
        }
        const std::optional<Block> block = StraightLine(cells);
        if (!block) return Fail(NameOf(index) + " is not a straight line of 2 or 3 cells");
        if (index == 0 && !block->IsHorizontal()) return Fail("block 0 (x) is not horizontal");
        blocks.push_back(*block);
    }
    return ParsedBoard{Board(std::move(blocks)), {}};
}

ParsedBoard ParseBlockList(std::string_view text) {
    std::vector<Block> blocks;
    // These are views into the caller's text, not copies. They are kept after splitting so that an
    // overlap message can quote the earlier block as it was written.
    std::vector<std::string_view> codes;
    while (true) {
        while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
        if (text.empty()) break;
        std::size_t end = 0;
        while (end < text.size() && !IsBlank(text[end])) ++end;
        codes.push_back(text.substr(0, end));
        text.remove_prefix(end);
    }
    if (codes.empty()) return Fail("no block 0: the list is empty");

    for (std::size_t index = 0; index < codes.size(); ++index) {
        const std::string_view code = codes[index];
        const std::string label = "block " + std::to_string(index) + " (" + ShownText(code) + ")";
        // Every index into the code below relies on this length test.
        if (code.size() != 4) {
            return Fail(label + ": wrong length, a block is 4 characters: H or V, row, column, " +
                        "length");
        }
        if (code[0] != 'H' && code[0] != 'V') {
            return Fail(label + ": unknown character " + Shown(code[0]) + ", expected H or V");
        }
        for (std::size_t k = 1; k < 4; ++k) {
            if (code[k] < '0' || code[k] > '9') {
                return Fail(label + ": unknown character " + Shown(code[k]) +
                            ", row, column and length are digits");
            }
        }
        const int length = code[3] - '0';
        if (length < 2 || length > 3) {
            return Fail(label + ": not a straight line of 2 or 3 cells");
        }
        const Block block(code[0] == 'H' ? Orientation::Horizontal : Orientation::Vertical,
                          code[1] - '0', code[2] - '0', length);
        // Tested before InsideGrid, whose extra exit column applies to horizontal blocks only.
        if (index == 0 && !block.IsHorizontal()) return Fail(label + ": block 0 is not horizontal");
        if (!InsideGrid(block, index == 0)) return Fail(label + ": leaves the grid");
        // Comparing with the blocks accepted so far covers each pair once, when its later block
        // arrives.
        for (std::size_t other = 0; other < blocks.size(); ++other) {
            if (blocks[other].Intersects(block)) {
                return Fail("blocks " + std::to_string(other) + " (" + ShownText(codes[other]) +
                            ") and " + std::to_string(index) + " (" + ShownText(code) +
                            ") overlap");
            }
        }
        blocks.push_back(block);
    }
    return ParsedBoard{Board(std::move(blocks)), {}};
}

ParsedBoard ParseBoardText(std::string_view text) {
    text = Trimmed(text);
    // No valid grid string holds a capital letter, so H or V settles the form. Empty text goes on
    // to the grid parser and is reported as having 0 characters.
    if (!text.empty() && (text.front() == 'H' || text.front() == 'V')) return ParseBlockList(text);
    return ParseGridString(text);
}

std::string ToGridString(const Board& board) {
    std::string grid(kGridCells, kFree);
    const std::vector<Block>& blocks = board.Blocks();
    for (std::size_t index = 0; index < blocks.size(); ++index) {
        const Block& block = blocks[index];
        for (int k = 0; k < block.Length(); ++k) {
            const int row = block.IsHorizontal() ? block.Row() : block.Row() + k;
            const int col = block.IsHorizontal() ? block.Column() + k : block.Column();
            // Without this test, block 0 at row 2, column 5 would put its second cell at 2 * 6 + 6
            // = 18, the first cell of row 3.
            if (row < 0 || row >= Board::Height || col < 0 || col >= Board::Width) continue;
            grid[static_cast<std::size_t>(row * Board::Width + col)] = LetterOf(index);
        }
    }
    return grid;
}

std::string ToBlockList(const Board& board) {
    std::string text;
    for (const Block& block : board.Blocks()) {
        if (!text.empty()) text += ' ';
        text += block.IsHorizontal() ? 'H' : 'V';
        // Same field order as ParseBlockList reads. The digits are written without separators, so
        // the four-character form depends on each value being below 10.
        for (std::int32_t field : {block.Row(), block.Column(), block.Length()}) {
            text += std::to_string(field);
        }
    }
    return text;
}

std::string SolutionMoves(const BoardSolution& solution) {
    std::string text = std::to_string(solution.MoveCount);
    // Starts at 1 because Moves[0] is the start board, which no move produced.
    for (std::size_t k = 1; k < solution.Moves.size(); ++k) {
        const std::vector<Block>& before = solution.Moves[k - 1].Blocks();
        const std::vector<Block>& after = solution.Moves[k].Blocks();
        for (std::size_t index = 0; index < after.size() && index < before.size(); ++index) {
            // Finds the moved block by comparing the boards rather than through HighlightIndex. If
            // block 1 goes from V142 to V042, its row is now 0 and " 1:0" is added. One move
            // changes one block, so the search ends at the first difference.
            if (after[index] == before[index]) continue;
            const Block& moved = after[index];
            text += ' ' + std::to_string(index) + ':' +
                    std::to_string(moved.IsHorizontal() ? moved.Column() : moved.Row());
            break;
        }
    }
    return text;
}
