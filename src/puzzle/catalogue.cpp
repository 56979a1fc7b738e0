/*
 * Holds the built-in puzzles of the three difficulty levels and hands them out as boards. The
 * lists are written as text but decoded during compilation into fixed-size records, so a bad entry
 * stops the build instead of failing at run time. At run time Walk only copies the used part of
 * each record into a new Board. Each call therefore returns boards with block arrays of their own,
 * and writing into one through AddNewValue or SetBlock cannot reach the tables or the boards of
 * another call.
 */
#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

#include "puzzle/puzzle.h"

namespace {

// The longest list, the second medium one, uses all 13 places; a longer puzzle needs this raised
// first, or Decode refuses it.
constexpr std::size_t kMostBlocks = 13;

// A fixed array is used because a vector's heap memory cannot outlive constant evaluation. Entries
// from count onwards are default blocks, not part of the puzzle, and must not be read as such.
struct StoredBoard {
    std::array<Block, kMostBlocks> blocks{};
    std::size_t count = 0;
};

constexpr bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Reads a block list in the catalogue's notation ("H202 V142 V342": orientation, row, column,
// length) while compiling, and refuses (by not being a constant) a list that is malformed or
// whose blocks leave the grid or overlap. The tables below are therefore known good.
consteval StoredBoard Decode(std::string_view codes) {
    StoredBoard stored;
    bool cells[Board::Height][Board::Width] = {};
    // Steps five characters, four of code and one separator. "H202 V142 V342" has 14 characters,
    // so the last code starts at 10 and ends exactly at the end, where no space is required.
    for (std::size_t at = 0; at < codes.size(); at += 5) {
        if (at + 4 > codes.size() || (at + 4 < codes.size() && codes[at + 4] != ' ')) {
            throw "a block code is four characters, separated by one space";
        }
        const char kind = codes[at];
        if ((kind != 'H' && kind != 'V') || !IsDigit(codes[at + 1]) || !IsDigit(codes[at + 2]) ||
            !IsDigit(codes[at + 3])) {
            throw "a block code is H or V and three digits";
        }
        const int row = codes[at + 1] - '0';
        const int col = codes[at + 2] - '0';
        const int length = codes[at + 3] - '0';
        const bool horizontal = kind == 'H';
        if (length < 2 || length > 3) throw "blocks are 2 or 3 cells long";
        // Comes before the write to stored.blocks, so the index stays within the array.
        if (stored.count == kMostBlocks) throw "too many blocks";
        for (int k = 0; k < length; ++k) {
            const int r = horizontal ? row : row + k;
            const int c = horizontal ? col + k : col;
            // Must precede the access to cells[r][c], as digits can go up to 9. Block 0 gets no
            // extra exit column here, so a stored puzzle cannot begin with it standing in the
            // exit.
            if (r >= Board::Height || c >= Board::Width) throw "a block leaves the grid";
            // Marks cells as it goes, so a clash shows at the later block: after V142 has taken
            // (1,4) and (2,4), an H232 would fail at its second cell.
            if (cells[r][c]) throw "blocks overlap";
            cells[r][c] = true;
        }
        stored.blocks[stored.count++] = Block(horizontal ? BlockOrientation::Orientation::Horizontal
                                                         : BlockOrientation::Orientation::Vertical,
                                              row, col, length);
    }
    const Block& player = stored.blocks[0];
    // Besides checking block 0, this requires at least three blocks in the list. An empty list is
    // refused here too, since the loop above does not run for it.
    if (stored.count < 3 || !player.IsHorizontal() || player.Row() != Board::HoleRow ||
        player.Length() != 2) {
        throw "block 0 is the player's 2-cell horizontal block in the exit row";
    }
    return stored;
}

// Block lists in index order; index 0 is the player's block.
constexpr std::array<StoredBoard, 30> kEasy = {
    Decode("H202 V142 V342"),
    Decode("H202 V123 V302 V053"),
    Decode("H202 V442 V452 V242 V252"),
    Decode("H212 V133 V322 V412 H522"),
    Decode("H222 V043 V322 H332"),
    Decode("H202 V002 V012 H022 H042 H142 H303 H502 V242 V252 V233"),
    Decode("H202 V033 V152 V352 H422 H522 H542"),
    Decode("H202 V002 H012 H032 V143 V152 H303 H533"),
    Decode("H212 V043 V402 V032 V232 H422"),
    Decode("H212 V133 V143 V412 H522"),
    Decode("H202 V033 V122 V152 V352 H522 H542"),
    Decode("H222 V143 V332 V152 H442"),
    Decode("H212 V322 V242 H012 H032 H432 H522 H542"),
    Decode("H202 V023 V053 V032 V042 V232 H002 H422"),
    Decode("H232 H003 V053 V122 V333 H542"),
    Decode("H202 V012 V122 V052 V242 H023 H313 H442 H542"),
    Decode("H202 V313 V002 V302 V122 V042 V052 V242 V432 H013 H322"),
    Decode("H212 V253 V132 H033 H302 H402 H502 H322 H422"),
    Decode("H232 H042 V122 V153 H302 H322 V412 V422 H542"),
    Decode("H202 V002 V032 H042 H112 V143 V232 H303 V352 H432 H502"),
    Decode("H202 V023 V142 V342 H042 H422"),
    Decode("H202 H003 V123 H503 H332 V442"),
    Decode("H202 V002 V012 H022 H042 H142 H303 H502 H522 V442 V452 V233"),
    Decode("H212 V133 V143 V412 H522"),
    Decode("H222 V043 H503 V322 V432 H332 V152 V352"),
    Decode("H202 V002 V012 H022 H042 H142 H303 H502 V242 V252 V233"),
    Decode("H202 V033 V152 V352 H422 H522 H542"),
    Decode("H202 V002 H012 H032 V143 V152 H303 H533"),
    Decode("H212 V043 V402 V032 V232 H422"),
    Decode("H212 V133 V143 V412 H522"),
};

// The size is written out in all three tables and has to follow the number of entries. Too many
// entries do not compile, but too few leave records with count 0, which Walk would return as
// boards without blocks.
constexpr std::array<StoredBoard, 3> kMedium = {
    Decode("H232 H003 V053 V122 H303 V333 V422 H542"),
    Decode("H202 V012 V122 V052 V302 V242 V252 V422 V432 H023 H313 H442 H542"),
    Decode("H202 V313 V002 V302 V122 V042 V052 V242 V432 H013 H322 H542"),
};

constexpr std::array<StoredBoard, 3> kHard = {
    Decode("H212 V003 V253 V022 V132 H033 H302 H402 H502 H322 H422"),
    Decode("H232 V003 V032 H042 V122 V153 H302 H322 V412 V422 V432 H542"),
    Decode("H202 V002 V032 H042 H112 V143 V232 H303 V352 V422 H432 H502"),
};

// The size is a template parameter so that one function serves tables of different lengths. Boards
// come back in table order.
template <std::size_t N>
std::vector<Board> Walk(const std::array<StoredBoard, N>& list) {
    std::vector<Board> boards;
    boards.reserve(N);
    for (const StoredBoard& stored : list) {
        // Copies only the first count entries, leaving out the default blocks that fill the rest
        // of the record.
        boards.emplace_back(
            std::vector<Block>(stored.blocks.begin(),
                               stored.blocks.begin() + static_cast<std::ptrdiff_t>(stored.count)));
    }
    return boards;
}

}  // namespace

std::vector<Board> Puzzle::EasyPuzzles() {
    return Walk(kEasy);
}
std::vector<Board> Puzzle::MediumPuzzles() {
    return Walk(kMedium);
}
std::vector<Board> Puzzle::HardPuzzles() {
    return Walk(kHard);
}
