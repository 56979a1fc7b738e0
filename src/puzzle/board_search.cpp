#include "puzzle/board_search.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "puzzle/puzzle.h"

namespace {

using Orientation = BlockOrientation::Orientation;

constexpr int kMostBlocks = 13;
// Changes to a layout that find no harder one before the maker starts on a fresh layout.
constexpr int kPatience = 300;

bool FitsAmong(const std::vector<Block>& blocks, const Block& block) {
    return std::none_of(blocks.begin(), blocks.end(),
                        [&](const Block& other) { return other.Intersects(block); });
}

Block RandomBlock(BoardDice& dice) {
    const int length = dice.Below(10) < 7 ? 2 : 3;
    const int along = dice.Below(Board::Width - length + 1);
    const int line = dice.Below(Board::Width);
    return dice.Below(2) == 0 ? Block(Orientation::Horizontal, line, along, length)
                              : Block(Orientation::Vertical, along, line, length);
}

std::vector<Block> RandomLayout(BoardDice& dice) {
    std::vector<Block> blocks{Block(Orientation::Horizontal, Board::HoleRow, 0, 2)};
    const int count = 9 + dice.Below(kMostBlocks - 8);
    for (int attempt = 0; attempt < 400 && static_cast<int>(blocks.size()) < count; ++attempt) {
        const Block block = RandomBlock(dice);
        if (FitsAmong(blocks, block)) blocks.push_back(block);
    }
    return blocks;
}

// One block taken away, added or put elsewhere (never block 0).
std::vector<Block> Changed(std::vector<Block> blocks, BoardDice& dice) {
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

BoardSearch::BoardSearch(Band band, std::uint64_t seed, const Board* from)
    : info_(InfoOf(band)), dice_(seed), measures_(info_.fewestMoves) {
    if (!from) return;
    current_ = measures_.Measure(from->Blocks());
    previous_ = CanonicalBoard(*from);
}

std::optional<MadeBoard> BoardSearch::Advance(std::size_t work) {
    const std::size_t until = measures_.Walked() + work;
    while (!made_ && measures_.Walked() < until) made_ = Try();
    return made_;
}

std::optional<MadeBoard> BoardSearch::Try() {
    BoardDice& dice = dice_;
    if (!current_ || stale_ > kPatience || current_->moves > info_.mostMoves) {
        current_ = measures_.Measure(RandomLayout(dice));
        stale_ = 0;
    } else {
        Measured changed = measures_.Measure(Changed(current_->layout, dice));
        if (changed.moves < current_->moves || changed.moves > info_.mostMoves) {
            ++stale_;
            return std::nullopt;
        }
        if (changed.moves > current_->moves) stale_ = 0;
        current_ = std::move(changed);
    }
    if (current_->moves < info_.fewestMoves) return std::nullopt;
    for (const Board& board : current_->hardest) {
        // The car stands where the game lays it, at column 0.
        if (board.Blocks()[0].Column() != 0 || (previous_ && board == *previous_) ||
            IsCatalogueBoard(board) || !CarMovesOnlyLast(board))
            continue;
        return MadeBoard{board, current_->moves};
    }
    current_.reset();  // in the band but not a board to give: start afresh
    return std::nullopt;
}
