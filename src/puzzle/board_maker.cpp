#include "puzzle/board_maker.h"

#include <algorithm>
#include <atomic>
#include <vector>

#include "puzzle/layout_measures.h"
#include "puzzle/puzzle.h"
#include "puzzle/state_space.h"

namespace {

using Orientation = BlockOrientation::Orientation;

constexpr std::array<BandInfo, 4> kBands{{
    {Band::Easy, "easy", 8, 14},
    {Band::Medium, "medium", 15, 24},
    {Band::Hard, "hard", 25, 34},
    {Band::Expert, "expert", 35, 99},
}};

constexpr int kMostBlocks = 13;
// Changes to a layout that find no harder one before the maker starts on a fresh layout.
constexpr int kPatience = 300;

class Dice {  // splitmix64: the same numbers on every machine
  public:
    explicit Dice(std::uint64_t seed) : state_(seed) {}
    int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }

  private:
    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    std::uint64_t state_;
};

bool FitsAmong(const std::vector<Block>& blocks, const Block& block) {
    return std::none_of(blocks.begin(), blocks.end(),
                        [&](const Block& other) { return other.Intersects(block); });
}

Block RandomBlock(Dice& dice) {
    const int length = dice.Below(10) < 7 ? 2 : 3;
    const int along = dice.Below(Board::Width - length + 1);
    const int line = dice.Below(Board::Width);
    return dice.Below(2) == 0 ? Block(Orientation::Horizontal, line, along, length)
                              : Block(Orientation::Vertical, along, line, length);
}

std::vector<Block> RandomLayout(Dice& dice) {
    std::vector<Block> blocks{Block(Orientation::Horizontal, Board::HoleRow, 0, 2)};
    const int count = 9 + dice.Below(kMostBlocks - 8);
    for (int attempt = 0; attempt < 400 && static_cast<int>(blocks.size()) < count; ++attempt) {
        const Block block = RandomBlock(dice);
        if (FitsAmong(blocks, block)) blocks.push_back(block);
    }
    return blocks;
}

// One block taken away, added or put elsewhere (never block 0).
std::vector<Block> Changed(std::vector<Block> blocks, Dice& dice) {
    const Block block = RandomBlock(dice);
    const int kind = dice.Below(3);
    if (kind == 0 && blocks.size() > 4) {
        blocks.erase(blocks.begin() + 1 + dice.Below(static_cast<int>(blocks.size()) - 1));
    } else if (kind == 1 || blocks.size() <= 4) {
        if (static_cast<int>(blocks.size()) < kMostBlocks && FitsAmong(blocks, block))
            blocks.push_back(block);
    } else {
        const auto replaced =
            static_cast<std::ptrdiff_t>(1 + dice.Below(static_cast<int>(blocks.size()) - 1));
        std::vector<Block> others = blocks;
        others.erase(others.begin() + replaced);
        if (FitsAmong(others, block)) blocks[static_cast<std::size_t>(replaced)] = block;
    }
    return blocks;
}

}  // namespace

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
            blocks[0] = Block(player.Orientation(), Board::HoleRow, 0, player.Length());
            if (CanonicalBoard(Board(std::move(blocks))) == canonical) return true;
        }
    }
    return false;
}

namespace {

// The player never drags the car: it leaves with a tap once its row is clear. A board is only
// fair when the solution the hints follow leaves the car standing until that last move.
bool CarMovesOnlyLast(const Board& board) {
    const std::optional<BoardSolution> solution = Puzzle::FindSolutionBFS(board);
    if (!solution || solution->MoveCount < 1) return false;
    const Block& car = board.Blocks()[0];
    for (std::int32_t k = 1; k < solution->MoveCount; ++k)
        if (!(solution->Moves[static_cast<std::size_t>(k)].Blocks()[0] == car)) return false;
    return true;
}

}  // namespace

MadeBoard MakeBoard(Band band, std::uint64_t seed, const Board* from,
                    const std::atomic<bool>* cancel) {
    const BandInfo& info = InfoOf(band);
    Dice dice(seed);
    LayoutMeasures measures(info.fewestMoves);
    std::optional<Measured> current;
    if (from) current = measures.Measure(from->Blocks());
    const std::optional<Board> previous =
        from ? std::optional<Board>(CanonicalBoard(*from)) : std::nullopt;
    int stale = 0;
    while (!(cancel && cancel->load(std::memory_order_relaxed))) {
        if (!current || stale > kPatience || current->moves > info.mostMoves) {
            current = measures.Measure(RandomLayout(dice));
            stale = 0;
        } else {
            Measured changed = measures.Measure(Changed(current->layout, dice));
            if (changed.moves < current->moves || changed.moves > info.mostMoves) {
                ++stale;
                continue;
            }
            if (changed.moves > current->moves) stale = 0;
            current = std::move(changed);
        }
        if (current->moves < info.fewestMoves) continue;
        for (const Board& board : current->hardest) {
            // The car stands where the game lays it, at column 0.
            if (board.Blocks()[0].Column() != 0 || (previous && board == *previous) ||
                IsCatalogueBoard(board) || !CarMovesOnlyLast(board))
                continue;
            return MadeBoard{board, current->moves};
        }
        current.reset();  // in the band but not a board to give: start afresh
    }
    return MadeBoard{Board(std::vector<Block>{}), StateSpace::kUnsolvable};
}

MadeBoard EndlessBoard(Band band, std::int32_t number, const std::atomic<bool>* cancel) {
    return MakeBoard(band,
                     MixSeed(0x656e646c657373ULL + static_cast<std::uint64_t>(band),
                             static_cast<std::uint64_t>(number)),
                     nullptr, cancel);
}

MadeBoard DailyBoard(std::int64_t day, const std::atomic<bool>* cancel) {
    return MakeBoard(Band::Medium, MixSeed(0x6461696c79ULL, static_cast<std::uint64_t>(day)),
                     nullptr, cancel);
}

std::int64_t DayNumber(std::int32_t year, std::int32_t month, std::int32_t day) {
    // Days from civil: March-based years make the leap day the last of the year.
    const std::int64_t y = year - (month <= 2 ? 1 : 0);
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}
