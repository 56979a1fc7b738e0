#include "reference_maker.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "puzzle/puzzle.h"
#include "puzzle/state_space.h"

namespace {

using Orientation = BlockOrientation::Orientation;

constexpr int kMostBlocks = 13;
// Layouts whose positions run past this are loose ones with short solutions: the maker passes
// them over unwalked.
constexpr std::size_t kMostPositions = 40000;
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

struct Measured {
    std::vector<Block> layout;
    std::int32_t moves = StateSpace::kUnsolvable;
    std::vector<Board> hardest;  // the hardest positions, in canonical order
};

Measured Measure(std::vector<Block> layout) {
    Measured m{std::move(layout), StateSpace::kUnsolvable, {}};
    const std::optional<StateSpace> space = StateSpace::Walk(Board(m.layout), kMostPositions);
    if (!space) return m;
    m.moves = space->MostMoves();
    for (std::size_t i : space->Hardest()) m.hardest.push_back(CanonicalBoard(space->BoardAt(i)));
    return m;
}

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

MadeBoard ReferenceMakeBoard(Band band, std::uint64_t seed, const Board* from) {
    const BandInfo& info = InfoOf(band);
    Dice dice(seed);
    std::optional<Measured> current;
    if (from) current = Measure(from->Blocks());
    const std::optional<Board> previous =
        from ? std::optional<Board>(CanonicalBoard(*from)) : std::nullopt;
    int stale = 0;
    for (;;) {
        if (!current || stale > kPatience || current->moves > info.mostMoves) {
            current = Measure(RandomLayout(dice));
            stale = 0;
        } else {
            Measured changed = Measure(Changed(current->layout, dice));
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
}
