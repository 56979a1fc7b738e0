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

    static constexpr std::uint32_t kMissing = ~std::uint32_t{0};

    // The key's value; kMissing for a key not in the map.
    std::uint32_t Find(std::uint64_t key) const {
        for (std::size_t at = Slot(key);; at = (at + 1) & mask_) {
            if (slots_[at].key == key) return slots_[at].value;
            if (slots_[at].key == kEmpty) return kMissing;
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

// A walked board: its index, the board it was found from (an index into the same list) and
// the move that found it.
struct Found {
    std::uint32_t index;
    std::uint32_t parent;
    puzzle_search::Step step;
};

// The walk's working lists, kept from one walk to the next on the same thread: the board maker
// walks layout after layout, and fresh lists cost page faults and rehashing each time.
struct WalkLists {
    IndexMap index;
    std::vector<Found> forwards;
    std::vector<Found> backwards;

    void Reset() {
        index.Clear();
        forwards.clear();
        backwards.clear();
    }
    // A very large walk leaves its memory to the system rather than to the thread.
    void Release() {
        if (forwards.capacity() <= kKeptBoards) return;
        *this = WalkLists{};
    }
    static constexpr std::size_t kKeptBoards = std::size_t{1} << 21;
};

WalkLists& ThreadWalkLists() {
    thread_local WalkLists lists;
    return lists;
}

// Every block moves at most 6 cells either way in all.
constexpr std::size_t kMostNeighbours = puzzle_search::kMaxBlocks * 6;

struct Neighbour {
    std::uint64_t key;
    std::uint8_t block;
    std::uint8_t from;
};

// The neighbours of list[at] in a breadth-first walk that may still be unknown (see
// SurelyKnownMoves), block by block, each block's moves towards its far end nearest first, then
// towards position 0 nearest first. This order fixes the order of the hardest positions, and so
// the boards made. `oneWayToo` lists block 0's move from the exit back to the column that
// touches the edge, which the game has no move to undo.
std::size_t ListNeighbours(const Layout& layout, const std::vector<std::uint64_t>& keys,
                           const std::vector<Found>& list, std::size_t at, bool oneWayToo,
                           std::array<Neighbour, kMostNeighbours>& out) {
    const Found& found = list[at];
    const std::uint64_t key = keys[found.index];
    std::uint32_t laterSiblings = 0;
    if (found.step.block != puzzle_search::kNoBlock) {
        for (std::size_t k = at + 1; k < list.size() && list[k].parent == found.parent; ++k)
            laterSiblings |= std::uint32_t{1} << list[k].step.block;
    }
    const puzzle_search::KnownMoves known =
        puzzle_search::SurelyKnownMoves(layout, key, found.step, laterSiblings);
    const Cells cells = puzzle_search::CellsOf(layout, key);
    const std::uint64_t walled = cells.rows | puzzle_search::kWall;
    const int intoExitFrom = layout.shape[0].edgePos;
    std::size_t count = 0;
    for (std::uint32_t todo = known.todo; todo != 0; todo &= todo - 1) {
        const auto b = static_cast<std::size_t>(std::countr_zero(todo));
        const puzzle_search::BlockShape& shape = layout.shape[b];
        const int pos = PositionIn(key, b);
        const std::uint64_t neighbours = shape.neighbours[static_cast<std::size_t>(pos)];
        if ((walled & neighbours) == neighbours) continue;
        const bool checkEach = (known.checkEach >> b) & 1U;
        auto add = [&](int to) {
            const std::uint64_t next = puzzle_search::WithPosition(key, b, to);
            if (next == known.parent || (checkEach && known.Commutes(shape, pos, to))) return;
            out[count++] =
                Neighbour{next, static_cast<std::uint8_t>(b), static_cast<std::uint8_t>(pos)};
        };
        const auto [forward, backward] = puzzle_search::Runs(shape, pos, cells);
        for (int to = pos + 1; to <= pos + forward; ++to) add(to);
        for (int to = pos - 1; to >= pos - backward; --to) {
            const bool oneWay =
                b == 0 && shape.horizontal && pos > intoExitFrom && to == intoExitFrom;
            if (!oneWay || oneWayToo) add(to);
        }
    }
    return count;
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
    IndexMap& index = lists.index;
    std::array<Neighbour, kMostNeighbours> next;
    constexpr puzzle_search::Step kStart{puzzle_search::kNoBlock, 0, puzzle_search::kNoBlock};

    // Forwards from the start: every reachable position, in the order found.
    std::vector<Found>& forwards = lists.forwards;
    keys_.push_back(start);
    index.Insert(start, 0);
    forwards.push_back(Found{0, 0, kStart});
    for (std::size_t at = 0; at < forwards.size(); ++at) {
        const std::size_t count = ListNeighbours(layout, keys_, forwards, at, true, next);
        const std::uint8_t before = forwards[at].step.block;
        for (std::size_t n = 0; n < count; ++n) {
            const auto fresh = static_cast<std::uint32_t>(keys_.size());
            if (index.Insert(next[n].key, fresh) != fresh) continue;
            keys_.push_back(next[n].key);
            forwards.push_back(Found{fresh, static_cast<std::uint32_t>(at),
                                     puzzle_search::Step{next[n].block, next[n].from, before}});
        }
        if (keys_.size() > most) return false;
    }

    // Backwards from every solved position: the fewest moves to a solved one. Between unsolved
    // positions every move can be undone; solved positions end a solution, so no shortest way
    // passes through one, and block 0's move out of the exit to the edge column is no way back.
    distance_.assign(keys_.size(), kUnsolvable);
    std::vector<Found>& backwards = lists.backwards;
    // Block 0 is in the exit when its column is past 4: a horizontal one gets there by moving,
    // a vertical one stands there or never does.
    const bool horizontalPlayer = layout_[0].IsHorizontal();
    const bool standsInExit = !horizontalPlayer && layout_[0].Column() > 4;
    for (std::size_t i = 0; i < keys_.size(); ++i) {
        if (horizontalPlayer ? PositionIn(keys_[i], 0) > 4 : standsInExit) {
            distance_[i] = 0;
            backwards.push_back(Found{static_cast<std::uint32_t>(i),
                                      static_cast<std::uint32_t>(backwards.size()), kStart});
        }
    }
    if (!backwards.empty()) most_ = 0;
    for (std::size_t at = 0; at < backwards.size(); ++at) {
        const std::size_t count = ListNeighbours(layout, keys_, backwards, at, false, next);
        const Found found = backwards[at];
        const std::int32_t distance = distance_[found.index] + 1;
        for (std::size_t n = 0; n < count; ++n) {
            // Every neighbour of a walked position was walked; kMissing would be a fault.
            const std::uint32_t i = index.Find(next[n].key);
            if (i == IndexMap::kMissing || distance_[i] != kUnsolvable) continue;
            distance_[i] = distance;
            most_ = distance;
            backwards.push_back(
                Found{i, static_cast<std::uint32_t>(at),
                      puzzle_search::Step{next[n].block, next[n].from, found.step.block}});
        }
    }
    for (std::size_t at = backwards.size(); at-- > 0;) {
        if (distance_[backwards[at].index] != most_) break;
        hardest_.push_back(backwards[at].index);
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
