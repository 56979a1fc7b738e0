#include "puzzle/state_space.h"

#include <algorithm>
#include <array>
#include <bit>
#include <utility>

#include "puzzle/packed_layout.h"

namespace {

using puzzle_search::Cells;
using puzzle_search::Layout;
using puzzle_search::PositionIn;

// Packed position -> its index in the walk: open addressing over a power-of-two table kept at
// most half full, each slot a key and its index side by side (one cache line to look at). The
// all-ones key never occurs (keys use at most 63 bits).
class IndexMap {
  public:
    IndexMap() { Resize(1024); }

    // The key's value; a new key gets `value`.
    std::uint32_t Insert(std::uint64_t key, std::uint32_t value) {
        if ((size_ + 1) * 2 > slots_.size()) Grow();
        for (std::size_t at = Slot(key);; at = (at + 1) & mask_) {
            Entry& entry = slots_[at];
            if (entry.key == key) return entry.value;
            if (entry.key == kEmpty) {
                entry = Entry{key, value};
                ++size_;
                return value;
            }
        }
    }

    // Empties the map for another walk; a table far larger than what it last held is traded
    // for a smaller one, since wiping costs in proportion to the table.
    void Clear() {
        if (size_ == 0) return;
        if (slots_.size() > 32 * size_) {
            Resize(std::bit_ceil(std::max<std::size_t>(1024, size_ * 4)));
        } else {
            std::fill(slots_.begin(), slots_.end(), Entry{});
            size_ = 0;
        }
    }

    // Starts fetching the slot a look-up of `key` begins at, so that several look-ups can wait
    // on memory at once.
    void Prefetch(std::uint64_t key) const { __builtin_prefetch(&slots_[Slot(key)]); }

  private:
    static constexpr std::uint64_t kEmpty = ~std::uint64_t{0};
    struct Entry {
        std::uint64_t key = kEmpty;
        std::uint32_t value = 0;
    };

    std::size_t Slot(std::uint64_t key) const {
        return static_cast<std::size_t>((key * 0x9e3779b97f4a7c15ULL) >> shift_);
    }
    void Resize(std::size_t slots) {
        slots_.assign(slots, Entry{});
        mask_ = slots - 1;
        shift_ = 64 - std::countr_zero(slots);
        size_ = 0;
    }
    [[gnu::noinline]] void Grow() {
        std::vector<Entry> old = std::move(slots_);
        Resize(old.size() * 2);
        for (const Entry& entry : old)
            if (entry.key != kEmpty) Insert(entry.key, entry.value);
    }

    std::vector<Entry> slots_;
    std::size_t mask_ = 0;
    int shift_ = 64;
    std::size_t size_ = 0;
};

// The walk's working lists, kept from one walk to the next on the same thread: the board maker
// walks layout after layout, and fresh lists cost page faults and rehashing each time.
struct WalkLists {
    IndexMap index;
    std::vector<std::uint32_t> firstEdge;
    std::vector<std::uint32_t> edges;
    std::vector<std::uint32_t> queue;

    void Reset() {
        index.Clear();
        firstEdge.clear();
        edges.clear();
        queue.clear();
    }
    // A very large walk leaves its memory to the system rather than to the thread.
    void Release() {
        if (edges.capacity() <= kKeptEdges) return;
        *this = WalkLists{};
    }
    static constexpr std::size_t kKeptEdges = std::size_t{1} << 22;
};

WalkLists& ThreadWalkLists() {
    thread_local WalkLists lists;
    return lists;
}

}  // namespace

std::optional<StateSpace> StateSpace::Walk(const Board& start, std::size_t most) {
    if (!puzzle_search::FitsPacking(start.Blocks())) return std::nullopt;
    StateSpace space(start.Blocks());
    if (!space.WalkFrom(puzzle_search::KeyOf(start.Blocks()), most)) return std::nullopt;
    return space;
}

bool StateSpace::WalkFrom(std::uint64_t start, std::size_t most) {
    const Layout layout = puzzle_search::MakeLayout(layout_);
    WalkLists& lists = ThreadWalkLists();
    lists.Reset();
    struct ReleaseAfter {
        WalkLists& lists;
        ~ReleaseAfter() { lists.Release(); }
    } releaseAfter{lists};
    // Forwards: every reachable position, and each one's neighbours as indices (moves of block
    // 0 into the exit marked, since they cannot be walked back). Neighbours come block by block,
    // each block's moves towards its far end nearest first, then towards position 0 nearest
    // first; the order fixes the order of the hardest positions, and so the boards made.
    IndexMap& index = lists.index;
    std::vector<std::uint32_t>& firstEdge = lists.firstEdge;
    std::vector<std::uint32_t>& edges = lists.edges;
    keys_.push_back(start);
    index.Insert(start, 0);
    firstEdge.push_back(0);
    const bool horizontalPlayer = layout_[0].IsHorizontal();
    const int intoExitFrom = layout.shape[0].edgePos;
    constexpr std::uint32_t kOneWay = 1U << 31;
    // Every block moves at most 6 cells either way in all.
    constexpr std::size_t kMostNeighbours = puzzle_search::kMaxBlocks * 6;
    for (std::size_t at = 0; at < keys_.size(); ++at) {
        const std::uint64_t key = keys_[at];
        const Cells cells = puzzle_search::CellsOf(layout, key);
        const std::uint64_t walled = cells.rows | puzzle_search::kWall;
        // All neighbours are listed first and their slots fetched, then looked up in order.
        std::array<std::uint64_t, kMostNeighbours> next;
        std::size_t count = 0;
        std::size_t oneWay = kMostNeighbours;  // at most one: block 0 back to the edge column
        for (std::size_t b = 0; b < layout.count; ++b) {
            const puzzle_search::BlockShape& shape = layout.shape[b];
            const int pos = PositionIn(key, b);
            const std::uint64_t neighbours = shape.neighbours[static_cast<std::size_t>(pos)];
            if ((walled & neighbours) == neighbours) continue;
            const auto [forward, backward] = puzzle_search::Runs(shape, pos, cells);
            for (int to = pos + 1; to <= pos + forward; ++to)
                next[count++] = puzzle_search::WithPosition(key, b, to);
            for (int to = pos - 1; to >= pos - backward; --to) {
                // A solved position reached from the column that touches the edge: the game has
                // no such move the other way round (from there block 0 cannot slide into the
                // exit).
                if (b == 0 && horizontalPlayer && pos > intoExitFrom && to == intoExitFrom)
                    oneWay = count;
                next[count++] = puzzle_search::WithPosition(key, b, to);
            }
        }
        for (std::size_t n = 0; n < count; ++n) index.Prefetch(next[n]);
        for (std::size_t n = 0; n < count; ++n) {
            const auto fresh = static_cast<std::uint32_t>(keys_.size());
            const std::uint32_t i = index.Insert(next[n], fresh);
            if (i == fresh) keys_.push_back(next[n]);
            edges.push_back(i | (n == oneWay ? kOneWay : 0));
        }
        firstEdge.push_back(static_cast<std::uint32_t>(edges.size()));
        if (keys_.size() > most) return false;
    }
    // Backwards from every solved position: the fewest moves to a solved one. Between unsolved
    // positions every move can be undone; solved positions end a solution, so no shortest way
    // passes through one.
    distance_.assign(keys_.size(), kUnsolvable);
    std::vector<std::uint32_t>& queue = lists.queue;
    queue.reserve(keys_.size());
    for (std::size_t i = 0; i < keys_.size(); ++i) {
        if (horizontalPlayer && PositionIn(keys_[i], 0) > 4) {
            distance_[i] = 0;
            queue.push_back(static_cast<std::uint32_t>(i));
        }
    }
    if (!queue.empty()) most_ = 0;
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const std::uint32_t at = queue[head];
        for (std::uint32_t e = firstEdge[at]; e < firstEdge[at + 1]; ++e) {
            if (edges[e] & kOneWay) continue;
            const std::uint32_t i = edges[e];
            if (distance_[i] != kUnsolvable) continue;
            distance_[i] = distance_[at] + 1;
            most_ = distance_[i];
            queue.push_back(i);
        }
    }
    for (std::size_t head = queue.size(); head-- > 0;) {
        if (distance_[queue[head]] != most_) break;
        hardest_.push_back(queue[head]);
    }
    std::reverse(hardest_.begin(), hardest_.end());
    return true;
}

std::vector<std::size_t> StateSpace::Hardest() const {
    return {hardest_.begin(), hardest_.end()};
}

Board StateSpace::BoardAt(std::size_t index) const {
    std::vector<Block> blocks;
    blocks.reserve(layout_.size());
    for (std::size_t i = 0; i < layout_.size(); ++i) {
        const Block& b = layout_[i];
        const int pos = PositionIn(keys_[index], i);
        blocks.push_back(b.IsHorizontal() ? Block(b.Orientation(), b.Row(), pos, b.Length())
                                          : Block(b.Orientation(), pos, b.Column(), b.Length()));
    }
    return Board(std::move(blocks));
}
