#include "puzzle/compact_search.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "puzzle/packed_layout.h"
#include "puzzle/state_set.h"

namespace puzzle_search {
namespace {

// One searched board: what expanding it reads, in one piece.
struct Node {
    std::uint64_t key;
    Cells cells;
    std::uint32_t parent;
    Step step;
};

// The search's lists, kept from one search to the next on the same thread: the generator and
// the hints solve board after board, and fresh lists cost page faults and rehashing each time.
struct Workspace {
    StateSet known{1024};
    std::vector<Node> nodes;

    void Reset() {
        known.Clear();
        nodes.clear();
    }
    // A very large search leaves its memory to the system rather than to the thread.
    void Release() {
        if (nodes.capacity() <= kKeptNodes) return;
        known = StateSet(1024);
        nodes = {};
    }
    static constexpr std::size_t kKeptNodes = std::size_t{1} << 21;
};

Workspace& ThreadWorkspace() {
    thread_local Workspace workspace;
    return workspace;
}

// Breadth-first search over packed states. The node list doubles as the first-in first-out
// queue; each node is its key, the index of the node it came from, its occupied cells and the
// move that reached it.
class Search {
  public:
    Search(const std::vector<Block>& blocks, Workspace& work)
        : layout_(MakeLayout(blocks)), work_(work) {
        work_.Reset();
    }
    ~Search() { work_.Release(); }
    Search(const Search&) = delete;
    Search& operator=(const Search&) = delete;

    std::optional<BoardSolution> Run(const Board& initial) {
        std::uint64_t start = 0;
        Cells cells;
        for (std::size_t i = 0; i < layout_.count; ++i) {
            const int pos = PositionAlongAxis(initial.Blocks()[i]);
            start |= static_cast<std::uint64_t>(pos) << FieldShift(i);
            const Cells& own = layout_.shape[i].cells[static_cast<std::size_t>(pos)];
            cells.rows |= own.rows;
            cells.columns |= own.columns;
        }
        // Marking the start known changes nothing but work: a board one move away is never the
        // start board, and once it comes back two moves away all its successors are known.
        work_.known.Insert(start);
        Append(start, 0, cells, Step{kNoBlock, 0, kNoBlock});
        if (initial.IsSolved()) return Result(initial, 0);
        if (QueueExitIfReady(0)) return Result(initial, work_.nodes.size() - 1);
        for (std::size_t head = 0; head < work_.nodes.size(); ++head) {
            if (Expand(head)) return Result(initial, work_.nodes.size() - 1);
        }
        return std::nullopt;
    }

  private:
    void Append(std::uint64_t key, std::size_t parent, const Cells& cells, Step step) {
        work_.nodes.push_back(Node{key, cells, static_cast<std::uint32_t>(parent), step});
    }

    // The search stops one step early. When a queued board can slide block 0 into the exit,
    // that slide is the first successor its expansion would emit (block 0 comes first, its
    // farthest position first), and no board queued before it can do so, or the search would
    // have stopped there. So the solved board it leads to is the first solved board the plain
    // search would queue: queue it now and stop.
    bool QueueExitIfReady(std::size_t node) {
        const Node& at = work_.nodes[node];
        const std::uint64_t key = at.key;
        const int pos = PositionIn(key, 0);
        const std::uint64_t way = layout_.exitWay[static_cast<std::size_t>(pos)];
        if (((at.cells.rows | kWall) & way) != 0) return false;
        Append((key & ~std::uint64_t{7}) | static_cast<std::uint64_t>(layout_.shape[0].lastPos),
               node, {}, Step{0, static_cast<std::uint8_t>(pos), at.step.block});
        return true;
    }

    // Queues every unknown successor of node `head` in the order of Board::GetLegalMoves; true
    // when the search is over (see QueueExitIfReady). Listing the successors first and queueing
    // them after keeps the listing loop tight; it measures faster than queueing in the loop.
    // Successors surely known already are not listed (see SurelyKnownMoves).
    bool Expand(std::size_t head) {
        const Node& node = work_.nodes[head];
        const std::uint64_t key = node.key;
        const Cells cells = node.cells;
        const Step step = node.step;
        const std::uint64_t walled = cells.rows | kWall;
        std::uint32_t laterSiblings = 0;
        for (std::size_t k = head + 1;
             k < work_.nodes.size() && work_.nodes[k].parent == node.parent; ++k) {
            laterSiblings |= std::uint32_t{1} << work_.nodes[k].step.block;
        }
        const KnownMoves known = SurelyKnownMoves(layout_, key, step, laterSiblings);
        std::uint32_t todo = known.todo;
        std::array<Move, kMostMoves> moves;
        std::size_t count = 0;
        for (; todo != 0; todo &= todo - 1) {
            const auto i = static_cast<std::size_t>(std::countr_zero(todo));
            const BlockShape& shape = layout_.shape[i];
            const int pos = PositionIn(key, i);
            const std::uint64_t neighbours = shape.neighbours[static_cast<std::size_t>(pos)];
            if ((walled & neighbours) == neighbours) continue;
            const bool checkEach = (known.checkEach >> i) & 1U;
            const auto [forward, backward] = Runs(shape, pos, cells);
            const std::uint64_t cleared = key & ~(std::uint64_t{7} << FieldShift(i));
            auto list = [&](int to) {
                const std::uint64_t next = cleared | static_cast<std::uint64_t>(to)
                                                         << FieldShift(i);
                if (next == known.parent || (checkEach && known.Commutes(shape, pos, to))) return;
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
        const auto before = static_cast<std::uint8_t>(step.block);
        for (std::size_t m = 0; m < count; ++m) {
            const Move& move = moves[m];
            if (!work_.known.Insert(move.key)) continue;
            const BlockShape& shape = layout_.shape[move.block];
            const Cells& from = shape.cells[move.from];
            const Cells& to = shape.cells[move.to];
            Append(move.key, head,
                   {cells.rows ^ from.rows ^ to.rows, cells.columns ^ from.columns ^ to.columns},
                   Step{static_cast<std::uint8_t>(move.block), static_cast<std::uint8_t>(move.from),
                        before});
            if (QueueExitIfReady(work_.nodes.size() - 1)) return true;
        }
        return false;
    }

    BoardSolution Result(const Board& initial, std::size_t goal) const {
        std::vector<std::size_t> path;  // goal back to the start
        for (std::size_t node = goal; node != 0; node = work_.nodes[node].parent)
            path.push_back(node);
        BoardSolution solution;
        solution.MoveCount = static_cast<std::int32_t>(path.size());
        solution.Moves.reserve(path.size() + 1);
        solution.Moves.push_back(initial);
        for (auto it = path.rbegin(); it != path.rend(); ++it) {
            const Node& node = work_.nodes[*it];
            solution.Moves.push_back(
                Unpack(layout_, node.key, static_cast<std::int32_t>(node.step.block)));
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
    Workspace& work_;
};

}  // namespace

bool FitsCompactSearch(const std::vector<Block>& blocks) {
    return FitsPacking(blocks);
}

std::optional<BoardSolution> SolveCompact(const Board& initial) {
    return Search(initial.Blocks(), ThreadWorkspace()).Run(initial);
}

}  // namespace puzzle_search
