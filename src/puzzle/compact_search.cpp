#include "puzzle/compact_search.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "puzzle/state_set.h"

namespace puzzle_search {
namespace {

constexpr std::size_t kMaxBlocks = 21;  // 21 blocks x 3 bits fit a 64-bit key, top bit clear
constexpr int kBitsPerBlock = 3;
constexpr int kRowStride = 8;  // bitboard cell (r, c) is bit r * 8 + c; column 6 is the exit cell

constexpr std::uint64_t Cell(int bit) {
    return std::uint64_t{1} << bit;
}

// The fixed part of every block, worked out once per search.
struct Layout {
    std::size_t count = 0;
    bool playerHorizontal = false;
    std::array<Block, kMaxBlocks> original{};
    std::array<int, kMaxBlocks> origin{};  // bit of the cell at position 0 of the block's line
    std::array<int, kMaxBlocks> step{};    // 1 along a row, 8 along a column
    std::array<int, kMaxBlocks> length{};
    std::array<int, kMaxBlocks> lastPos{};  // farthest position the block may be tried at
    std::array<int, kMaxBlocks> edgePos{};  // position touching the far edge: no forward run
    std::array<std::array<std::uint64_t, 8>, kMaxBlocks> mask{};  // cells at each position
};

int PositionOf(const Block& block) {
    return block.IsHorizontal() ? block.Column() : block.Row();
}

bool InsideGrid(const Block& block, bool isPlayer) {
    if (block.Length() < 1) return false;
    if (block.IsHorizontal()) {
        const int limit = isPlayer ? Board::Width + 1 : Board::Width;
        return block.Row() >= 0 && block.Row() < Board::Height && block.Column() >= 0 &&
               block.Column() + block.Length() <= limit;
    }
    return block.Column() >= 0 && block.Column() < Board::Width && block.Row() >= 0 &&
           block.Row() + block.Length() <= Board::Height;
}

Layout MakeLayout(const std::vector<Block>& blocks) {
    Layout layout;
    layout.count = blocks.size();
    layout.playerHorizontal = blocks.front().IsHorizontal();
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const Block& block = blocks[i];
        const bool horizontal = block.IsHorizontal();
        layout.original[i] = block;
        layout.origin[i] = horizontal ? block.Row() * kRowStride : block.Column();
        layout.step[i] = horizontal ? 1 : kRowStride;
        layout.length[i] = block.Length();
        layout.edgePos[i] = (horizontal ? Board::Width : Board::Height) - block.Length();
        layout.lastPos[i] = layout.edgePos[i] + (i == 0 && horizontal ? 1 : 0);
        for (int pos = 0; pos <= layout.lastPos[i]; ++pos) {
            std::uint64_t cells = 0;
            for (int k = 0; k < block.Length(); ++k) {
                cells |= Cell(layout.origin[i] + (pos + k) * layout.step[i]);
            }
            layout.mask[i][static_cast<std::size_t>(pos)] = cells;
        }
    }
    return layout;
}

int FieldShift(std::size_t index) {
    return static_cast<int>(index) * kBitsPerBlock;
}

int PositionIn(std::uint64_t key, std::size_t index) {
    return static_cast<int>((key >> FieldShift(index)) & 7U);
}

Board Unpack(const Layout& layout, std::uint64_t key, std::int32_t highlightIndex) {
    std::vector<Block> blocks;
    blocks.reserve(layout.count);
    for (std::size_t i = 0; i < layout.count; ++i) {
        const Block& block = layout.original[i];
        const int pos = PositionIn(key, i);
        blocks.push_back(block.IsHorizontal()
                             ? Block(block.Orientation(), block.Row(), pos, block.Length())
                             : Block(block.Orientation(), pos, block.Column(), block.Length()));
    }
    return Board(highlightIndex, std::move(blocks));
}

// Breadth-first search over packed states. The node list doubles as the first-in first-out
// queue; each node is its key and the index of the node it came from.
class Search {
  public:
    explicit Search(const std::vector<Block>& blocks) : layout_(MakeLayout(blocks)), known_(1024) {
        keys_.reserve(1024);
        parents_.reserve(1024);
    }

    std::optional<BoardSolution> Run(const Board& initial) {
        std::uint64_t start = 0;
        for (std::size_t i = 0; i < layout_.count; ++i) {
            start |= static_cast<std::uint64_t>(PositionOf(initial.Blocks()[i])) << FieldShift(i);
        }
        // Marking the start known changes nothing but work: a board one move away is never the
        // start board, and once it comes back two moves away all its successors are known.
        known_.Insert(start);
        keys_.push_back(start);
        parents_.push_back(0);
        if (initial.IsSolved()) return Result(initial, 0);
        for (std::size_t head = 0; head < keys_.size(); ++head) {
            if (Expand(head)) return Result(initial, keys_.size() - 1);
        }
        return std::nullopt;
    }

  private:
    // Queues every unknown successor of node `head` in the order of Board::GetLegalMoves. True
    // when one of them is solved: the first solved board to enter the queue is the first one a
    // goal test at the front of the queue would meet, so stopping here gives the same answer.
    bool Expand(std::size_t head) {
        const std::uint64_t key = keys_[head];
        std::uint64_t occupied = 0;
        for (std::size_t i = 0; i < layout_.count; ++i) {
            occupied |= layout_.mask[i][static_cast<std::size_t>(PositionIn(key, i))];
        }
        for (std::size_t i = 0; i < layout_.count; ++i) {
            const int pos = PositionIn(key, i);
            const std::uint64_t others = occupied & ~layout_.mask[i][static_cast<std::size_t>(pos)];
            const int origin = layout_.origin[i];
            const int step = layout_.step[i];
            const int length = layout_.length[i];

            int forward = 0;
            if (pos != layout_.edgePos[i]) {
                for (int q = pos + 1; q <= layout_.lastPos[i]; ++q, ++forward) {
                    if (others & Cell(origin + (q + length - 1) * step)) break;
                }
            }
            int backward = 0;
            for (int q = pos - 1; q >= 0; --q, ++backward) {
                if (others & Cell(origin + q * step)) break;
            }

            // Horizontal: right run then left run; vertical: up run then down run; each run
            // farthest position first.
            if (layout_.original[i].IsHorizontal()) {
                for (int q = pos + forward; q > pos; --q) {
                    if (Emit(head, key, i, pos, q)) return true;
                }
                for (int q = pos - backward; q < pos; ++q) {
                    if (Emit(head, key, i, pos, q)) return true;
                }
            } else {
                for (int q = pos - backward; q < pos; ++q) {
                    if (Emit(head, key, i, pos, q)) return true;
                }
                for (int q = pos + forward; q > pos; --q) {
                    if (Emit(head, key, i, pos, q)) return true;
                }
            }
        }
        return false;
    }

    bool Emit(std::size_t head, std::uint64_t key, std::size_t index, int from, int to) {
        const std::uint64_t next =
            key ^ (static_cast<std::uint64_t>(from ^ to) << FieldShift(index));
        if (!known_.Insert(next)) return false;
        keys_.push_back(next);
        parents_.push_back(static_cast<std::uint32_t>(head));
        return index == 0 && layout_.playerHorizontal && to > 4;
    }

    BoardSolution Result(const Board& initial, std::size_t goal) const {
        std::vector<std::size_t> path;  // goal back to the start
        for (std::size_t node = goal; node != 0; node = parents_[node]) path.push_back(node);
        BoardSolution solution;
        solution.MoveCount = static_cast<std::int32_t>(path.size());
        solution.Moves.reserve(path.size() + 1);
        solution.Moves.push_back(initial);
        for (auto it = path.rbegin(); it != path.rend(); ++it) {
            const std::uint64_t changed = keys_[*it] ^ keys_[parents_[*it]];
            const int moved = std::countr_zero(changed) / kBitsPerBlock;
            solution.Moves.push_back(Unpack(layout_, keys_[*it], moved));
        }
        return solution;
    }

    Layout layout_;
    StateSet known_;
    std::vector<std::uint64_t> keys_;
    std::vector<std::uint32_t> parents_;
};

}  // namespace

bool FitsCompactSearch(const std::vector<Block>& blocks) {
    if (blocks.empty() || blocks.size() > kMaxBlocks) return false;
    std::uint64_t occupied = 0;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const Block& block = blocks[i];
        if (!InsideGrid(block, i == 0)) return false;
        const bool horizontal = block.IsHorizontal();
        const int origin = horizontal ? block.Row() * kRowStride : block.Column();
        for (int k = 0; k < block.Length(); ++k) {
            const std::uint64_t cell =
                Cell(origin + (PositionOf(block) + k) * (horizontal ? 1 : kRowStride));
            if (occupied & cell) return false;
            occupied |= cell;
        }
    }
    return true;
}

std::optional<BoardSolution> SolveCompact(const Board& initial) {
    return Search(initial.Blocks()).Run(initial);
}

}  // namespace puzzle_search
