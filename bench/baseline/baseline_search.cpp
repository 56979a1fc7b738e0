// The solver as it stood before the commuting-move skip and the reused work space, kept whole
// (with its own known-board set) so that solver_bench times the old and the new search on the
// same machine in the same run. The game does not use it.
#include "baseline/baseline_search.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace baseline_search {
namespace {

// A set of packed board states for the solver's known boards: open addressing with linear
// probing over a power-of-two table, kept at most half full. A slot is picked by the top bits of
// the key times a 64-bit odd constant (Fibonacci hashing), which every bit of the key reaches, so
// positions differing in one block land far apart. The all-ones key marks an empty slot and can
// never be a state (states use at most 63 bits).
class StateSet {
  public:
    explicit StateSet(std::size_t expected) {
        slots_.assign(std::bit_ceil(expected < 8 ? std::size_t{16} : expected * 2), kEmpty);
        SetShape();
    }

    // True when the key was not in the set and has now been added.
    bool Insert(std::uint64_t key) {
        if ((size_ + 1) * 2 > slots_.size()) Grow();
        if (!Place(slots_, mask_, shift_, key)) return false;
        ++size_;
        return true;
    }

  private:
    static constexpr std::uint64_t kEmpty = ~std::uint64_t{0};

    static std::size_t SlotOf(std::uint64_t key, int shift) {
        return static_cast<std::size_t>((key * 0x9e3779b97f4a7c15ULL) >> shift);
    }

    static bool Place(std::vector<std::uint64_t>& slots, std::size_t mask, int shift,
                      std::uint64_t key) {
        for (std::size_t at = SlotOf(key, shift);; at = (at + 1) & mask) {
            if (slots[at] == key) return false;
            if (slots[at] == kEmpty) {
                slots[at] = key;
                return true;
            }
        }
    }

    void SetShape() {
        mask_ = slots_.size() - 1;
        shift_ = 64 - std::countr_zero(slots_.size());
    }

    [[gnu::noinline]] void Grow() {
        std::vector<std::uint64_t> old(slots_.size() * 2, kEmpty);
        old.swap(slots_);
        SetShape();
        for (std::uint64_t key : old) {
            if (key != kEmpty) Place(slots_, mask_, shift_, key);
        }
    }

    std::vector<std::uint64_t> slots_;
    std::size_t mask_ = 0;
    int shift_ = 64;
    std::size_t size_ = 0;
};

constexpr std::size_t kMaxBlocks = 21;  // 21 blocks x 3 bits fit a 64-bit key, top bit clear
constexpr int kBitsPerBlock = 3;
constexpr int kStride = 8;  // cell (r, c) is bit r * 8 + c by rows, c * 8 + r by columns
// Always occupied: stands for "no cell" where a block has nowhere to go (a grid edge).
constexpr std::uint64_t kWall = std::uint64_t{1} << 63;

constexpr std::uint64_t Cell(int bit) {
    return std::uint64_t{1} << bit;
}

// Every block's cells, kept twice: by rows (bit r * 8 + c; column 6 is the exit cell) and by
// columns (bit c * 8 + r), so that the cells of any block's line are one byte of one of them.
struct Cells {
    std::uint64_t rows = 0;
    std::uint64_t columns = 0;
};

// The fixed part of one block, worked out once per search, per position along its axis.
struct BlockShape {
    std::array<Cells, 8> cells{};
    // By rows: the cell just ahead of the block and the one just behind it, kWall where the
    // block may not go. A block whose two neighbours are occupied cannot move at all.
    std::array<std::uint64_t, 8> neighbours{};
    int lineShift = 0;  // where the block's line starts in its occupancy
    int length = 0;
    int lastPos = 0;  // farthest position the block may be tried at
    int edgePos = 0;  // position touching the far edge: no forward run from there
    bool horizontal = false;
};

struct Layout {
    std::size_t count = 0;
    std::array<Block, kMaxBlocks> original{};
    std::array<BlockShape, kMaxBlocks> shape{};
};

int PositionOf(const Block& block) {
    return block.IsHorizontal() ? block.Column() : block.Row();
}

Layout MakeLayout(const std::vector<Block>& blocks) {
    Layout layout;
    layout.count = blocks.size();
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const Block& block = blocks[i];
        BlockShape& shape = layout.shape[i];
        layout.original[i] = block;
        shape.horizontal = block.IsHorizontal();
        shape.lineShift = (shape.horizontal ? block.Row() : block.Column()) * kStride;
        shape.length = block.Length();
        shape.edgePos = (shape.horizontal ? Board::Width : Board::Height) - block.Length();
        shape.lastPos = shape.edgePos + (i == 0 && shape.horizontal ? 1 : 0);
        auto byRows = [&](int along) {
            return shape.horizontal ? Cell(block.Row() * kStride + along)
                                    : Cell(along * kStride + block.Column());
        };
        for (int pos = 0; pos <= shape.lastPos; ++pos) {
            Cells& cells = shape.cells[static_cast<std::size_t>(pos)];
            for (int k = 0; k < block.Length(); ++k) {
                const int row = shape.horizontal ? block.Row() : pos + k;
                const int col = shape.horizontal ? pos + k : block.Column();
                cells.rows |= Cell(row * kStride + col);
                cells.columns |= Cell(col * kStride + row);
            }
            const bool canAdvance = pos != shape.edgePos && pos < shape.lastPos;
            shape.neighbours[static_cast<std::size_t>(pos)] =
                (canAdvance ? byRows(pos + block.Length()) : kWall) |
                (pos > 0 ? byRows(pos - 1) : kWall);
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
// queue; each node is its key, the index of the node it came from, and its occupied cells.
class Search {
  public:
    explicit Search(const std::vector<Block>& blocks) : layout_(MakeLayout(blocks)), known_(1024) {
        keys_.reserve(1024);
        parents_.reserve(1024);
        cells_.reserve(1024);
    }

    std::optional<BoardSolution> Run(const Board& initial) {
        std::uint64_t start = 0;
        Cells cells;
        for (std::size_t i = 0; i < layout_.count; ++i) {
            const int pos = PositionOf(initial.Blocks()[i]);
            start |= static_cast<std::uint64_t>(pos) << FieldShift(i);
            const Cells& own = layout_.shape[i].cells[static_cast<std::size_t>(pos)];
            cells.rows |= own.rows;
            cells.columns |= own.columns;
        }
        // Marking the start known changes nothing but work: a board one move away is never the
        // start board, and once it comes back two moves away all its successors are known.
        known_.Insert(start);
        Append(start, 0, cells);
        if (initial.IsSolved()) return Result(initial, 0);
        if (QueueExitIfReady(0)) return Result(initial, keys_.size() - 1);
        for (std::size_t head = 0; head < keys_.size(); ++head) {
            if (Expand(head)) return Result(initial, keys_.size() - 1);
        }
        return std::nullopt;
    }

  private:
    void Append(std::uint64_t key, std::size_t parent, const Cells& cells) {
        keys_.push_back(key);
        parents_.push_back(static_cast<std::uint32_t>(parent));
        cells_.push_back(cells);
    }

    // How far block i can slide towards its far end and towards position 0. The cells ahead of
    // and behind the block are not its own, so the occupancy of all blocks serves.
    std::pair<int, int> Runs(std::size_t i, int pos, const Cells& cells) const {
        const BlockShape& shape = layout_.shape[i];
        const auto line = static_cast<unsigned>(
            ((shape.horizontal ? cells.rows : cells.columns) >> shape.lineShift) & 0xFFU);
        int forward = 0;
        if (pos != shape.edgePos) {
            const unsigned ahead = line >> (pos + shape.length);
            forward = std::min(ahead == 0 ? 8 : std::countr_zero(ahead), shape.lastPos - pos);
        }
        const unsigned behind = line & ((1U << pos) - 1U);
        const int backward = behind == 0 ? pos : pos - 1 - (31 - std::countl_zero(behind));
        return {forward, backward};
    }

    // The search stops one step early. When a queued board can slide block 0 into the exit,
    // that slide is the first successor its expansion would emit (block 0 comes first, its
    // farthest position first), and no board queued before it can do so, or the search would
    // have stopped there. So the solved board it leads to is the first solved board the plain
    // search would queue: queue it now and stop.
    bool QueueExitIfReady(std::size_t node) {
        if (!layout_.shape[0].horizontal) return false;
        const std::uint64_t key = keys_[node];
        const int pos = PositionIn(key, 0);
        const int forward = Runs(0, pos, cells_[node]).first;
        if (forward == 0 || pos + forward <= 4) return false;
        Append((key & ~std::uint64_t{7}) | static_cast<std::uint64_t>(pos + forward), node, {});
        return true;
    }

    // Queues every unknown successor of node `head` in the order of Board::GetLegalMoves; true
    // when the search is over (see QueueExitIfReady). Listing the successors first and queueing
    // them after keeps the listing loop tight; it measures faster than queueing in the loop.
    bool Expand(std::size_t head) {
        const std::uint64_t key = keys_[head];
        const Cells cells = cells_[head];
        const std::uint64_t walled = cells.rows | kWall;
        // The move back to the parent board is the one successor surely known already. So are
        // all moves of the block that moved last: it slides along the same free stretch as it
        // did on the parent board, whose successors were all queued before this board's turn.
        // Block 0 is the exception: from the column that touches the edge it had no move into
        // the exit, which it may have from here.
        const std::uint64_t parent = keys_[parents_[head]];
        const std::uint64_t changed = key ^ parent;
        const std::size_t lastMoved =
            changed == 0 ? layout_.count
                         : static_cast<std::size_t>(std::countr_zero(changed) / kBitsPerBlock);
        std::array<Move, kMostMoves> moves;
        std::size_t count = 0;
        for (std::size_t i = 0; i < layout_.count; ++i) {
            if (i == lastMoved && i != 0) continue;
            const BlockShape& shape = layout_.shape[i];
            const int pos = PositionIn(key, i);
            const std::uint64_t neighbours = shape.neighbours[static_cast<std::size_t>(pos)];
            if ((walled & neighbours) == neighbours) continue;
            const auto [forward, backward] = Runs(i, pos, cells);
            const std::uint64_t cleared = key & ~(std::uint64_t{7} << FieldShift(i));
            auto list = [&](int to) {
                const std::uint64_t next = cleared | static_cast<std::uint64_t>(to)
                                                         << FieldShift(i);
                if (next == parent) return;
                moves[count++] =
                    Move{next, static_cast<std::uint32_t>(i), static_cast<std::uint16_t>(pos),
                         static_cast<std::uint16_t>(to)};
            };
            // Horizontal: right run then left run; vertical: up run then down run; each run
            // farthest position first.
            if (shape.horizontal) {
                for (int q = pos + forward; q > pos; --q) list(q);
                for (int q = pos - backward; q < pos; ++q) list(q);
            } else {
                for (int q = pos - backward; q < pos; ++q) list(q);
                for (int q = pos + forward; q > pos; --q) list(q);
            }
        }
        for (std::size_t m = 0; m < count; ++m) {
            const Move& move = moves[m];
            if (!known_.Insert(move.key)) continue;
            const BlockShape& shape = layout_.shape[move.block];
            const Cells& from = shape.cells[move.from];
            const Cells& to = shape.cells[move.to];
            Append(move.key, head,
                   {cells.rows ^ from.rows ^ to.rows, cells.columns ^ from.columns ^ to.columns});
            if (QueueExitIfReady(keys_.size() - 1)) return true;
        }
        return false;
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

    // One successor of the board being expanded: its key, the block moved, from where to where.
    struct Move {
        std::uint64_t key;
        std::uint32_t block;
        std::uint16_t from;
        std::uint16_t to;
    };
    // Every block moves at most 6 cells either way in all.
    static constexpr std::size_t kMostMoves = kMaxBlocks * 6;

    Layout layout_;
    StateSet known_;
    std::vector<std::uint64_t> keys_;
    std::vector<std::uint32_t> parents_;
    std::vector<Cells> cells_;
};

}  // namespace

std::optional<BoardSolution> SolveCompact(const Board& initial) {
    return Search(initial.Blocks()).Run(initial);
}

}  // namespace baseline_search
