#include "puzzle/state_space.h"

#include <algorithm>
#include <array>
#include <bit>
#include <utility>

namespace {

constexpr std::size_t kMostBlocks = 21;
constexpr int kBits = 3;

int FieldShift(std::size_t block) {
    return static_cast<int>(block) * kBits;
}

int PositionIn(std::uint64_t key, std::size_t block) {
    return static_cast<int>((key >> FieldShift(block)) & 7U);
}

std::uint64_t WithPosition(std::uint64_t key, std::size_t block, int position) {
    return (key & ~(std::uint64_t{7} << FieldShift(block))) |
           (static_cast<std::uint64_t>(position) << FieldShift(block));
}

bool Fits(const std::vector<Block>& blocks) {
    if (blocks.empty() || blocks.size() > kMostBlocks) return false;
    std::array<std::uint8_t, Board::Height> rows{};
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const Block& b = blocks[i];
        const int limit = b.IsHorizontal() ? Board::Width + (i == 0 ? 1 : 0) : Board::Height;
        const int along = b.IsHorizontal() ? b.Column() : b.Row();
        const int line = b.IsHorizontal() ? b.Row() : b.Column();
        if (b.Length() < 1 || along < 0 || along + b.Length() > limit || line < 0 ||
            line >= (b.IsHorizontal() ? Board::Height : Board::Width))
            return false;
        for (int k = 0; k < b.Length(); ++k) {
            const int row = b.IsHorizontal() ? b.Row() : b.Row() + k;
            const int col = b.IsHorizontal() ? b.Column() + k : b.Column();
            if (col >= Board::Width) continue;  // block 0's cell in the exit
            const auto bit = static_cast<std::uint8_t>(1U << col);
            if (rows[static_cast<std::size_t>(row)] & bit) return false;
            rows[static_cast<std::size_t>(row)] |= bit;
        }
    }
    return true;
}

// Packed position -> its index in the walk: open addressing over a power-of-two table kept at
// most half full. The all-ones key never occurs (keys use at most 63 bits).
class IndexMap {
  public:
    IndexMap() { Resize(1024); }

    // The key's value; a new key gets `value`.
    std::uint32_t Insert(std::uint64_t key, std::uint32_t value) {
        if ((size_ + 1) * 2 > keys_.size()) Grow();
        for (std::size_t at = Slot(key);; at = (at + 1) & mask_) {
            if (keys_[at] == key) return values_[at];
            if (keys_[at] == kEmpty) {
                keys_[at] = key;
                values_[at] = value;
                ++size_;
                return value;
            }
        }
    }

  private:
    static constexpr std::uint64_t kEmpty = ~std::uint64_t{0};

    std::size_t Slot(std::uint64_t key) const {
        return static_cast<std::size_t>((key * 0x9e3779b97f4a7c15ULL) >> shift_);
    }
    void Resize(std::size_t slots) {
        keys_.assign(slots, kEmpty);
        values_.assign(slots, 0);
        mask_ = slots - 1;
        shift_ = 64 - std::countr_zero(slots);
        size_ = 0;
    }
    void Grow() {
        std::vector<std::uint64_t> keys = std::move(keys_);
        std::vector<std::uint32_t> values = std::move(values_);
        Resize(keys.size() * 2);
        for (std::size_t i = 0; i < keys.size(); ++i)
            if (keys[i] != kEmpty) Insert(keys[i], values[i]);
    }

    std::vector<std::uint64_t> keys_;
    std::vector<std::uint32_t> values_;
    std::size_t mask_ = 0;
    int shift_ = 64;
    std::size_t size_ = 0;
};

}  // namespace

std::optional<StateSpace> StateSpace::Walk(const Board& start, std::size_t most) {
    if (!Fits(start.Blocks())) return std::nullopt;
    StateSpace space(start.Blocks());
    std::uint64_t key = 0;
    for (std::size_t i = 0; i < start.Blocks().size(); ++i) {
        const Block& b = start.Blocks()[i];
        key = WithPosition(key, i, b.IsHorizontal() ? b.Column() : b.Row());
    }
    if (!space.WalkFrom(key, most)) return std::nullopt;
    return space;
}

// Calls visit(neighbour key, block, from, to) for every board one move away, as the game's
// moves have them: a block slides through free cells along its axis; block 0 may go one cell
// past the right edge, but not from the column that touches the edge.
template <class Visit>
void StateSpace::ForEachNeighbour(std::uint64_t key, Visit&& visit) const {
    // Occupied cells by rows (bit c of row r; bit 6 is the exit cell) and by columns.
    std::array<std::uint8_t, Board::Height> rows{};
    std::array<std::uint8_t, Board::Width + 1> columns{};
    for (std::size_t i = 0; i < layout_.size(); ++i) {
        const Block& b = layout_[i];
        const int pos = PositionIn(key, i);
        const auto span = static_cast<unsigned>(((1U << b.Length()) - 1U) << pos);
        if (b.IsHorizontal()) {
            rows[static_cast<std::size_t>(b.Row())] |= static_cast<std::uint8_t>(span);
            for (int c = pos; c < pos + b.Length(); ++c)
                columns[static_cast<std::size_t>(c)] |= static_cast<std::uint8_t>(1U << b.Row());
        } else {
            columns[static_cast<std::size_t>(b.Column())] |= static_cast<std::uint8_t>(span);
            for (int r = pos; r < pos + b.Length(); ++r)
                rows[static_cast<std::size_t>(r)] |= static_cast<std::uint8_t>(1U << b.Column());
        }
    }
    for (std::size_t i = 0; i < layout_.size(); ++i) {
        const Block& b = layout_[i];
        const int pos = PositionIn(key, i);
        const unsigned line = b.IsHorizontal() ? rows[static_cast<std::size_t>(b.Row())]
                                               : columns[static_cast<std::size_t>(b.Column())];
        const int edge = (b.IsHorizontal() ? Board::Width : Board::Height) - b.Length();
        const int last = edge + (i == 0 && b.IsHorizontal() ? 1 : 0);
        for (int to = pos + 1; pos != edge && to <= last; ++to) {
            if (line & (1U << (to + b.Length() - 1))) break;
            visit(WithPosition(key, i, to), i, pos, to);
        }
        for (int to = pos - 1; to >= 0; --to) {
            if (line & (1U << to)) break;
            visit(WithPosition(key, i, to), i, pos, to);
        }
    }
}

bool StateSpace::WalkFrom(std::uint64_t start, std::size_t most) {
    // Forwards: every reachable position, and each one's neighbours as indices (moves of block
    // 0 into the exit marked, since they cannot be walked back).
    IndexMap index;
    keys_.push_back(start);
    index.Insert(start, 0);
    std::vector<std::uint32_t> firstEdge{0};
    std::vector<std::uint32_t> edges;
    const bool horizontalPlayer = layout_[0].IsHorizontal();
    const int intoExitFrom = Board::Width - layout_[0].Length();
    constexpr std::uint32_t kOneWay = 1U << 31;
    for (std::size_t at = 0; at < keys_.size(); ++at) {
        ForEachNeighbour(keys_[at], [&](std::uint64_t next, std::size_t block, int from, int to) {
            const auto fresh = static_cast<std::uint32_t>(keys_.size());
            const std::uint32_t i = index.Insert(next, fresh);
            if (i == fresh) keys_.push_back(next);
            // A solved position reached from the column that touches the edge: the game has no
            // such move the other way round (from there block 0 cannot slide into the exit).
            const bool oneWay =
                block == 0 && horizontalPlayer && from > intoExitFrom && to == intoExitFrom;
            edges.push_back(i | (oneWay ? kOneWay : 0));
        });
        firstEdge.push_back(static_cast<std::uint32_t>(edges.size()));
        if (keys_.size() > most) return false;
    }
    // Backwards from every solved position: the fewest moves to a solved one. Between unsolved
    // positions every move can be undone; solved positions end a solution, so no shortest way
    // passes through one.
    distance_.assign(keys_.size(), kUnsolvable);
    std::vector<std::uint32_t> queue;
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
