#include "puzzle/board.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "puzzle/extensions.h"

namespace {

Block MovedTo(const Block& block, std::int32_t position) {
    return block.IsHorizontal()
               ? Block(block.Orientation(), block.Row(), position, block.Length())
               : Block(block.Orientation(), position, block.Column(), block.Length());
}

}  // namespace

Board::Board(std::int32_t highlightIndex, std::vector<Block> blocks)
    : _blocks(std::make_shared<std::vector<Block>>(std::move(blocks))),
      _highlightIndex(highlightIndex) {}

Board::Board(std::vector<Block> blocks) : Board(-1, std::move(blocks)) {}

Board::Board(std::int32_t highlightIndex, std::shared_ptr<std::vector<Block>> blocks)
    : _blocks(std::move(blocks)), _highlightIndex(highlightIndex) {
    if (!_blocks) throw std::invalid_argument("a board needs a block array");
}

bool Board::IsSolved() const {
    return !_blocks->empty() && _blocks->front().Column() > 4;
}

bool Board::Equals(const Board& obj) const {
    const std::vector<Block>& mine = *_blocks;
    const std::vector<Block>& theirs = *obj._blocks;
    if (mine.size() != theirs.size()) return false;
    for (std::size_t i = 0; i < mine.size(); ++i) {
        if (!(mine[i] == theirs[i])) return false;
    }
    return true;
}

std::int32_t Board::GetHashCode() const {
    std::int32_t hash = 0;
    for (const Block& block : *_blocks) hash ^= block.GetHashCode();
    return hash;
}

std::size_t Board::CheckedIndex(std::int32_t index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= _blocks->size()) {
        throw std::out_of_range("block index " + std::to_string(index) + " outside a board of " +
                                std::to_string(_blocks->size()) + " blocks");
    }
    return static_cast<std::size_t>(index);
}

// How many cells block `index` can slide in one direction: its candidate positions, nearest
// first, are taken while no other block is in the way, and the first blocked one ends the run.
// Positions follow one cell apart, so the run is positions 1 to the count away. Block 0 may go one
// cell further to the right than the grid allows: that cell is the exit.
std::int32_t Board::RunLength(std::size_t index, bool towardsStart) const {
    const std::vector<Block>& blocks = *_blocks;
    const Block& block = blocks[index];
    const std::int32_t position = block.IsHorizontal() ? block.Column() : block.Row();
    std::int32_t candidates = position;  // towards column or row 0
    if (!towardsStart) {
        const std::int32_t limit = block.IsHorizontal() ? Width : Height;
        const bool intoExit = index == 0 && block.IsHorizontal();
        candidates = limit + (intoExit ? 1 : 0) - block.Length() - position;
    }
    const std::int32_t step = towardsStart ? -1 : 1;
    std::int32_t run = 0;
    for (; run < candidates; ++run) {
        const Block candidate = MovedTo(block, position + step * (run + 1));
        for (std::size_t other = 0; other < blocks.size(); ++other) {
            if (other != index && blocks[other].Intersects(candidate)) return run;
        }
    }
    return run;
}

std::vector<Board> Board::GetLegalMoves() const {
    std::vector<Board> successors;
    // One run, farthest position first.
    auto emit = [&](std::size_t i, bool towardsStart) {
        const Block& block = (*_blocks)[i];
        const std::int32_t position = block.IsHorizontal() ? block.Column() : block.Row();
        const std::int32_t step = towardsStart ? -1 : 1;
        const auto index = static_cast<std::int32_t>(i);
        for (std::int32_t k = RunLength(i, towardsStart); k > 0; --k) {
            successors.emplace_back(
                index,
                Extensions::ReplaceElement(*_blocks, index, MovedTo(block, position + step * k)));
        }
    };
    for (std::size_t i = 0; i < _blocks->size(); ++i) {
        const Block& block = (*_blocks)[i];
        // A block touching the far edge gets no forward run, block 0 included: from column 4
        // it reaches the exit only by first backing away from it.
        if (block.IsHorizontal()) {
            if (block.Column() + block.Length() != Width) emit(i, false);  // right
            if (block.Column() != 0) emit(i, true);                        // left
        } else {
            if (block.Row() != 0) emit(i, true);                         // up
            if (block.Row() + block.Length() != Height) emit(i, false);  // down
        }
    }
    return successors;
}

Board::Movement Board::CalculateMovement(std::int32_t index) const {
    const std::size_t i = CheckedIndex(index);
    const std::int32_t towardsStart = RunLength(i, true);
    const std::int32_t towardsEnd = RunLength(i, false);
    if ((*_blocks)[i].IsHorizontal()) return Movement(towardsStart, towardsEnd, 0, 0);
    return Movement(0, 0, towardsStart, towardsEnd);
}

Block Board::AddNewValue(std::int32_t index, std::int32_t val) {
    Block& block = (*_blocks)[CheckedIndex(index)];
    block = MovedTo(block, val);
    return block;
}

void Board::SetBlock(std::int32_t index, const Block& block) {
    (*_blocks)[CheckedIndex(index)] = block;
}
