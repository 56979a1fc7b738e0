#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>
#include <string_view>

#include "puzzle/board.h"

// New puzzle boards beyond the catalogue: the daily board and the endless boards of each band.
//
// A made board is a layout of the game's kind (block 0 horizontal, 2 cells, in the exit row;
// blocks of 2 and 3 cells) at its hardest position: no position reachable from it needs more
// moves to solve. Block 0 stands at column 0, where the game lays its car, and the other blocks
// follow in reading order of their first cells (the canonical order), so one layout is always
// written one way. It is never a catalogue board. The same seed makes the same board on every
// machine: the maker has its own random numbers and no standard distributions.
enum class Band : std::int32_t { Easy = 0, Medium = 1, Hard = 2, Expert = 3 };

struct BandInfo {
    Band band;
    std::string_view name;  // "easy", ...
    std::int32_t fewestMoves;
    std::int32_t mostMoves;  // inclusive
};
const std::array<BandInfo, 4>& Bands();
const BandInfo& InfoOf(Band band);
std::optional<Band> BandNamed(std::string_view name);

struct MadeBoard {
    Board board;
    std::int32_t moves;  // of its shortest solution
};

// The board of a band for a seed. Searches until it finds one, which takes longer the harder
// the band. With `from`, the search starts from that board's layout and finds another one.
// Setting `cancel` (from any thread) ends the search early with an empty board (no blocks,
// moves -1). BoardSearch (board_search.h) runs the same search a piece at a time.
MadeBoard MakeBoard(Band band, std::uint64_t seed, const Board* from = nullptr,
                    const std::atomic<bool>* cancel = nullptr);

// Two seeds mixed into one (the endless and daily boards' seeds, and the solver tool's).
std::uint64_t MixSeed(std::uint64_t a, std::uint64_t b);

// The seeds of the endless and daily boards.
std::uint64_t EndlessSeed(Band band, std::int32_t number);
std::uint64_t DailySeed(std::int64_t day);

// Board `number` (from 1) of a band's endless list.
MadeBoard EndlessBoard(Band band, std::int32_t number, const std::atomic<bool>* cancel = nullptr);

// The day's board: a date as days since 1970-01-01 picks it (a medium board).
MadeBoard DailyBoard(std::int64_t day, const std::atomic<bool>* cancel = nullptr);

// Days since 1970-01-01 of a calendar date (proleptic Gregorian).
std::int64_t DayNumber(std::int32_t year, std::int32_t month, std::int32_t day);

// Blocks after block 0 in reading order of their first cells.
Board CanonicalBoard(const Board& board);
// Same layout as a catalogue board, in canonical order, with block 0 where the game lays it.
bool IsCatalogueBoard(const Board& board);
