/*
 * Turns a band and a seed into a puzzle board. The endless and daily entry points derive their
 * seed through MixSeed and hand it to MakeBoard, which drives a BoardSearch slice by slice until
 * it yields a board or is cancelled. That search calls back here for band limits, canonical order
 * and the catalogue check.
 */
#include "puzzle/board_maker.h"

#include <algorithm>
#include <atomic>
#include <vector>

#include "puzzle/board_search.h"
#include "puzzle/puzzle.h"
#include "puzzle/state_space.h"

namespace {

// InfoOf indexes this by the value of Band, so the rows must stay in enum order.
constexpr std::array<BandInfo, 4> kBands{{
    {Band::Easy, "easy", 8, 14},
    {Band::Medium, "medium", 15, 24},
    {Band::Hard, "hard", 25, 34},
    {Band::Expert, "expert", 35, 99},
}};

}  // namespace

// Arithmetic wraps modulo 2^64, and swapping a and b changes the result. Another constant here
// would change the board behind an endless number or a day.
std::uint64_t MixSeed(std::uint64_t a, std::uint64_t b) {
    std::uint64_t z = a * 0x9e3779b97f4a7c15ULL ^ (b + 0x632be59bd9b4e019ULL + (a << 6) + (a >> 2));
    z = (z ^ (z >> 31)) * 0xbf58476d1ce4e5b9ULL;
    return z ^ (z >> 29);
}

const std::array<BandInfo, 4>& Bands() {
    return kBands;
}

const BandInfo& InfoOf(Band band) {
    return kBands[static_cast<std::size_t>(band)];
}

std::optional<Band> BandNamed(std::string_view name) {
    for (const BandInfo& info : kBands)
        if (info.name == name) return info.band;
    return std::nullopt;
}

Board CanonicalBoard(const Board& board) {
    std::vector<Block> blocks = board.Blocks();
    // An empty list has no begin() + 1 to sort from.
    if (blocks.size() > 1) {
        std::sort(blocks.begin() + 1, blocks.end(), [](const Block& a, const Block& b) {
            if (a.Row() != b.Row()) return a.Row() < b.Row();
            return a.Column() < b.Column();
        });
    }
    return Board(std::move(blocks));
}

bool IsCatalogueBoard(const Board& board) {
    const Board canonical = CanonicalBoard(board);
    for (const auto& list :
         {Puzzle::EasyPuzzles(), Puzzle::MediumPuzzles(), Puzzle::HardPuzzles()}) {
        for (const Board& stored : list) {
            std::vector<Block> blocks = stored.Blocks();
            const Block& player = blocks[0];
            // Made boards have block 0 at column 0, so the stored one is put there before
            // comparing.
            blocks[0] = Block(player.Orientation(), Board::HoleRow, 0, player.Length());
            if (CanonicalBoard(Board(std::move(blocks))) == canonical) return true;
        }
    }
    return false;
}

MadeBoard MakeBoard(Band band, std::uint64_t seed, const Board* from,
                    const std::atomic<bool>* cancel) {
    BoardSearch search(band, seed, from);
    // The flag is read between slices, so a cancel waits for the current slice to end.
    while (!(cancel && cancel->load(std::memory_order_relaxed))) {
        if (std::optional<MadeBoard> made = search.Advance(BoardSearch::kSliceWork)) return *made;
    }
    return MadeBoard{Board(std::vector<Block>{}), StateSpace::kUnsolvable};
}

std::uint64_t EndlessSeed(Band band, std::int32_t number) {
    return MixSeed(0x656e646c657373ULL + static_cast<std::uint64_t>(band),
                   static_cast<std::uint64_t>(number));
}

std::uint64_t DailySeed(std::int64_t day) {
    return MixSeed(0x6461696c79ULL, static_cast<std::uint64_t>(day));
}

MadeBoard EndlessBoard(Band band, std::int32_t number, const std::atomic<bool>* cancel) {
    return MakeBoard(band, EndlessSeed(band, number), nullptr, cancel);
}

MadeBoard DailyBoard(std::int64_t day, const std::atomic<bool>* cancel) {
    return MakeBoard(Band::Medium, DailySeed(day), nullptr, cancel);
}

std::int64_t DayNumber(std::int32_t year, std::int32_t month, std::int32_t day) {
    // Days from civil: March-based years make the leap day the last of the year.
    const std::int64_t y = year - (month <= 2 ? 1 : 0);
    // Rounds down for negative years: y = -1 gives -400 / 400 = -1 and yoe 399, where plain
    // division would leave yoe negative.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1970-01-01, y is 1969, era 4, yoe 369, doy 306 and doe 135080, so 584388 + 135080 -
    // 719468 = 0.
    return era * 146097 + doe - 719468;
}
