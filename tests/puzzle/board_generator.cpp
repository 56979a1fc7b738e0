/*
 * Makes random sliding-block boards from a seed, finds the board of a reachable set that lies
 * farthest from a solution, and searches for hard boards by changing layouts one block at a time.
 * Block 0 is the one that must leave through the exit row, so it is placed first and no change
 * touches it. PackedMoves turns boards into keys, ReachableFrom collects a whole set of them, and
 * FarthestFromSolution and WalkPlainly walk that set back from its solved boards. FindHardBoards
 * and FindBoardsNear climb or wander through layouts from ChangedLayout. Every draw advances one
 * generator state, so reordering draws changes the boards a seed gives.
 */
#include "board_generator.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "puzzle/board_maker.h"
#include "puzzle/board_text.h"
#include "puzzle/state_space.h"

namespace {

using Orientation = BlockOrientation::Orientation;

// An empty list accepts any block. Only overlap is tested here, so callers must draw positions
// that lie inside the grid.
bool FitsAmong(const std::vector<Block>& blocks, const Block& block) {
    for (const Block& other : blocks) {
        if (other.Intersects(block)) return false;
    }
    return true;
}

}  // namespace

std::uint64_t BoardGenerator::NextWord() {  // splitmix64
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

// Gives 0 to n - 1, so n must be positive.
int BoardGenerator::Below(int n) {
    return static_cast<int>(NextWord() % static_cast<std::uint64_t>(n));
}

Board BoardGenerator::Next() {
    // 3 to 13 blocks, block 0 included.
    return Next(3 + Below(11));
}

// May return fewer blocks than asked, since a draw that overlaps is dropped and the attempts are
// limited.
Board BoardGenerator::Next(int blockCount) {
    std::vector<Block> blocks{Block(Orientation::Horizontal, Board::HoleRow, Below(5), 2)};
    if (Below(5) == 0) {  // another horizontal block in the exit row
        // The first draw that fits is taken; if all 20 overlap, the board goes on without it. With
        // block 0 on columns 2 and 3, for example, only a length of 2 at column 0 or 4 can fit.
        for (int attempt = 0; attempt < 20; ++attempt) {
            const int length = 2 + Below(2);
            const Block block(Orientation::Horizontal, Board::HoleRow,
                              Below(Board::Width - length + 1), length);
            if (FitsAmong(blocks, block)) {
                blocks.push_back(block);
                break;
            }
        }
    }
    for (int attempt = 0; attempt < 400 && static_cast<int>(blocks.size()) < blockCount;
         ++attempt) {
        const int length = Below(10) < 7 ? 2 : 3;
        // The length is drawn first because it limits the start: length 3 on a width of 6 starts
        // at 0 to 3, so the block ends at column 5 at the latest.
        const int along = Below(Board::Width - length + 1);
        // The row of a horizontal block or the column of a vertical one; the two constructor calls
        // below swap the arguments accordingly.
        const int line = Below(Board::Width);
        const Block block = Below(2) == 0 ? Block(Orientation::Horizontal, line, along, length)
                                          : Block(Orientation::Vertical, along, line, length);
        if (FitsAmong(blocks, block)) blocks.push_back(block);
    }
    return Board(std::move(blocks));
}

// Skips the FitsAmong test on purpose of variety in bad input: blocks may overlap, stick out of
// the grid or have length 1. Only block 0 is always well placed.
Board BoardGenerator::NextMalformed() {
    std::vector<Block> blocks{Block(Orientation::Horizontal, Board::HoleRow, Below(5), 2)};
    const int count = 2 + Below(5);
    while (static_cast<int>(blocks.size()) < count) {
        const int length = 1 + Below(3);
        const int a = Below(9) - 1;  // -1 to 7: a little outside the grid now and then
        const int b = Below(9) - 1;
        blocks.push_back(Below(2) == 0 ? Block(Orientation::Horizontal, a, b, length)
                                       : Block(Orientation::Vertical, a, b, length));
    }
    return Board(std::move(blocks));
}

namespace {

// Packed boards for walking a whole reachable set quickly: 4 bits per block hold its position
// along its axis (its row or column never changes); every other field comes from the start.
class PackedMoves {
  public:
    // The order of these blocks fixes which 4 bits belong to which block, so a key means something
    // only to the object built from the same layout.
    explicit PackedMoves(const std::vector<Block>& blocks) : blocks_(blocks) {}

    // Positions must be 0 to 15 and blocks at most 16 to fit the key. Block 0 horizontal at column
    // 1 and block 1 vertical at row 3 give 1 + (3 << 4) = 49.
    std::uint64_t Pack(const std::vector<Block>& blocks) const {
        std::uint64_t key = 0;
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            const Block& b = blocks[i];
            key |= static_cast<std::uint64_t>(b.IsHorizontal() ? b.Column() : b.Row()) << (4 * i);
        }
        return key;
    }

    int PositionIn(std::uint64_t key, std::size_t i) const {
        return static_cast<int>((key >> (4 * i)) & 15U);
    }

    Board Unpack(std::uint64_t key) const {
        std::vector<Block> blocks;
        for (std::size_t i = 0; i < blocks_.size(); ++i) {
            const Block& b = blocks_[i];
            const int pos = PositionIn(key, i);
            blocks.push_back(b.IsHorizontal()
                                 ? Block(b.Orientation(), b.Row(), pos, b.Length())
                                 : Block(b.Orientation(), pos, b.Column(), b.Length()));
        }
        return Board(std::move(blocks));
    }

    // Column 5 is reached only through the exit, as a block of length 2 inside the grid stops at
    // column 4. A vertical block 0 never changes column, so its answer is the same for every key.
    bool Solved(std::uint64_t key) const {
        return blocks_[0].IsHorizontal() ? PositionIn(key, 0) > 4 : blocks_[0].Column() > 4;
    }

    // The boards one move away, as Board::GetLegalMoves has them (order aside).
    void Successors(std::uint64_t key, std::vector<std::uint64_t>& out) const {
        // Emptied here so that callers can reuse one vector across a whole walk.
        out.clear();
        // The extra column holds the part of block 0 that is outside the grid once solved: at
        // column 5 with length 2 it covers columns 5 and 6.
        bool cells[Board::Height][Board::Width + 1] = {};
        for (std::size_t i = 0; i < blocks_.size(); ++i) {
            for (int k = 0; k < blocks_[i].Length(); ++k)
                Cell(cells, i, PositionIn(key, i) + k) = true;
        }
        for (std::size_t i = 0; i < blocks_.size(); ++i) {
            const Block& b = blocks_[i];
            const int pos = PositionIn(key, i);
            const int edge = (b.IsHorizontal() ? Board::Width : Board::Height) - b.Length();
            // Only a horizontal block 0 may go one step past the edge. With length 2 the edge is 4
            // and the last position 5; every other block stops at its edge.
            const int last = edge + (i == 0 && b.IsHorizontal() ? 1 : 0);
            auto add = [&](int to) {
                // Clears the block's own 4 bits before setting the new position: key 0x31 with
                // block 1 moved to 2 becomes 0x21.
                out.push_back((key & ~(std::uint64_t{15} << (4 * i))) |
                              (static_cast<std::uint64_t>(to) << (4 * i)));
            };
            // From column 3 block 0 can reach 4 and 5 in one move, but from column 4 it gets no
            // move to the right, which the backward walks below have to allow for.
            for (int to = pos + 1; pos != edge && to <= last; ++to) {
                // Testing the leading cell is enough, since the cells before it were tested on
                // earlier steps. A block of length 2 going from 1 to 2 tests cell 3. The first
                // blocked cell ends the slide.
                if (Cell(cells, i, to + b.Length() - 1)) break;
                add(to);
            }
            for (int to = pos - 1; to >= 0; --to) {
                if (Cell(cells, i, to)) break;
                add(to);
            }
        }
    }

  private:
    // Returns a reference so that the same lookup both marks cells and tests them.
    bool& Cell(bool (&cells)[Board::Height][Board::Width + 1], std::size_t i, int along) const {
        const Block& b = blocks_[i];
        return b.IsHorizontal() ? cells[b.Row()][along] : cells[along][b.Column()];
    }

    std::vector<Block> blocks_;
};

}  // namespace

namespace {

// Every board reachable from `start` in the order first reached, with each one's place in that
// order; none when there are more than `most`.
struct Reachable {
    std::vector<std::uint64_t> keys;
    // Inverse of keys: indexOf of keys[i] is i. Both must grow together.
    std::unordered_map<std::uint64_t, std::size_t> indexOf;
};

std::optional<Reachable> ReachableFrom(const PackedMoves& moves, const Board& start,
                                       std::size_t most) {
    Reachable r{{moves.Pack(start.Blocks())}, {}};
    r.indexOf.emplace(r.keys[0], 0);
    std::vector<std::uint64_t> successors;
    // The list of keys is also the queue: it grows while this loop reads it, and the walk ends
    // when no key adds a new one.
    for (std::size_t at = 0; at < r.keys.size(); ++at) {
        moves.Successors(r.keys[at], successors);
        for (std::uint64_t next : successors) {
            // The size before the push is the index the new key is about to get; a key already
            // known keeps its old index and is not pushed again.
            if (r.indexOf.try_emplace(next, r.keys.size()).second) r.keys.push_back(next);
        }
        // Tested after each board's moves, so a set of exactly `most` boards still passes.
        if (r.keys.size() > most) return std::nullopt;
    }
    return r;
}

}  // namespace

std::optional<FarthestBoard> FarthestFromSolution(const Board& start) {
    const PackedMoves moves(start.Blocks());
    // No set can hold more than SIZE_MAX keys, so the result is never empty and can be
    // dereferenced at once.
    const Reachable all = *ReachableFrom(moves, start, SIZE_MAX);
    const std::vector<std::uint64_t>& keys = all.keys;
    const std::unordered_map<std::uint64_t, std::size_t>& indexOf = all.indexOf;
    std::vector<std::uint64_t> successors;
    // Moves to the nearest solved board, walking backwards from every solved board. Between
    // unsolved boards every move can be undone; into the exit it cannot from column 4, which
    // has no move there, so that board is not one move from a solved one.
    std::vector<int> distance(keys.size(), -1);
    std::deque<std::size_t> queue;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (moves.Solved(keys[i])) {
            distance[i] = 0;
            queue.push_back(i);
        }
    }
    // No solved board can be reached, so there is no distance to measure.
    if (queue.empty()) return std::nullopt;
    std::size_t farthest = queue.front();
    while (!queue.empty()) {
        const std::size_t at = queue.front();
        queue.pop_front();
        // Strictly greater, so among boards equally far the first one taken from the queue wins.
        if (distance[at] > distance[farthest]) farthest = at;
        const bool fromSolved = distance[at] == 0;
        moves.Successors(keys[at], successors);
        for (std::uint64_t before : successors) {
            // A solved board's moves lead back to columns 3 and 4 alike, but only column 3 is one
            // move away; column 4 must first go left, so it is at least two.
            if (fromSolved && moves.PositionIn(before, 0) == Board::Width - 2) continue;
            // The set is closed under Successors, so the key is always present.
            const std::size_t index = indexOf.at(before);
            if (distance[index] >= 0) continue;
            distance[index] = distance[at] + 1;
            queue.push_back(index);
        }
    }
    return FarthestBoard{moves.Unpack(keys[farthest]), distance[farthest]};
}

std::optional<FarthestBoard> FarthestWalked(const Board& start) {
    // Larger sets are loose ones with short solutions, as the board maker finds; passing them
    // over unwalked keeps the search quick.
    constexpr std::size_t kMostWalked = 40000;
    const std::optional<StateSpace> space = StateSpace::Walk(start, kMostWalked);
    // A set over the limit and one with a negative MostMoves both give no board, and callers treat
    // the two alike.
    if (!space || space->MostMoves() < 0) return std::nullopt;
    return FarthestBoard{space->BoardAt(space->Hardest().front()), space->MostMoves()};
}

// boards and moves share the index order of keys, and hardest holds indexes into them. A board
// that cannot reach a solved one keeps -1 in moves.
std::optional<PlainWalk> WalkPlainly(const Board& start, std::size_t most) {
    const PackedMoves moves(start.Blocks());
    const std::optional<Reachable> all = ReachableFrom(moves, start, most);
    if (!all) return std::nullopt;
    const std::vector<std::uint64_t>& keys = all->keys;
    const std::unordered_map<std::uint64_t, std::size_t>& indexOf = all->indexOf;
    std::vector<std::uint64_t> successors;
    PlainWalk walk;
    walk.moves.assign(keys.size(), -1);
    // Read through a head index and never popped, because the visiting order is needed again after
    // the walk.
    std::vector<std::size_t> queue;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        walk.boards.push_back(moves.Unpack(keys[i]));
        if (moves.Solved(keys[i])) {
            walk.moves[i] = 0;
            queue.push_back(i);
        }
    }
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const std::size_t at = queue[head];
        moves.Successors(keys[at], successors);
        for (std::uint64_t before : successors) {
            // From a solved board, block 0 back to column 4 is a move the game cannot undo.
            if (walk.moves[at] == 0 && moves.PositionIn(before, 0) == Board::Width - 2) continue;
            const std::size_t index = indexOf.at(before);
            if (walk.moves[index] >= 0) continue;
            walk.moves[index] = walk.moves[at] + 1;
            queue.push_back(index);
        }
    }
    // The walk visits boards in order of rising distance, so the last one queued has the greatest.
    if (!queue.empty()) walk.mostMoves = walk.moves[queue.back()];
    for (std::size_t at : queue) {
        if (walk.moves[at] == walk.mostMoves) walk.hardest.push_back(at);
    }
    return walk;
}

namespace {

// One block taken away, added or put elsewhere (never block 0).
std::vector<Block> ChangedLayout(BoardGenerator& generator, std::vector<Block> blocks,
                                 int mostBlocks) {
    // Kind 0 removes, 1 adds and 2 replaces. The new block is drawn for all three, so a removal
    // uses up those draws too.
    const int kind = generator.Below(3);
    const int length = generator.Below(10) < 7 ? 2 : 3;
    const int along = generator.Below(Board::Width - length + 1);
    const int line = generator.Below(Board::Width);
    const Block block = generator.Below(2) == 0
                            ? Block(Orientation::Horizontal, line, along, length)
                            : Block(Orientation::Vertical, along, line, length);
    // Removal needs more than 4 blocks; with 4 or fewer every kind becomes an addition. The index
    // starts at 1 to spare block 0: with 5 blocks it is 1 to 4.
    if (kind == 0 && blocks.size() > 4) {
        blocks.erase(blocks.begin() + 1 + generator.Below(static_cast<int>(blocks.size()) - 1));
    } else if (kind == 1 || blocks.size() <= 4) {
        if (static_cast<int>(blocks.size()) < mostBlocks && FitsAmong(blocks, block)) {
            blocks.push_back(block);
        }
    } else {
        const auto replaced =
            static_cast<std::size_t>(1 + generator.Below(static_cast<int>(blocks.size()) - 1));
        // The old block is left out of the test, so its replacement may overlap the cells it
        // frees. If the new block does not fit, the layout comes back unchanged.
        std::vector<Block> others = blocks;
        others.erase(others.begin() + static_cast<std::ptrdiff_t>(replaced));
        if (FitsAmong(others, block)) blocks[replaced] = block;
    }
    return blocks;
}

// Counts block 0. Thirteen blocks take 52 bits of a packed key.
constexpr int kMostBlocks = 13;
constexpr int kPatience = 300;

}  // namespace

// Climbs from a random board, keeping changes that are no easier, and starts afresh after each
// find or when stuck. May return fewer than count once maxChanges turns are used.
std::vector<FarthestBoard> FindHardBoards(std::uint64_t seed, int minMoves, int count,
                                          int maxChanges) {
    BoardGenerator generator(seed);
    std::vector<FarthestBoard> found;
    std::optional<FarthestBoard> current;
    int stale = 0;
    for (int change = 0; change < maxChanges && static_cast<int>(found.size()) < count; ++change) {
        if (!current || stale > kPatience) {
            // One block below the limit leaves room for an addition. A layout with no solution
            // leaves current empty, so the next turn draws another; each draw uses up a turn.
            current = FarthestFromSolution(generator.Next(kMostBlocks - 1));
            stale = 0;
            continue;
        }
        std::optional<FarthestBoard> changed = FarthestFromSolution(
            Board(ChangedLayout(generator, current->board.Blocks(), kMostBlocks)));
        if (!changed || changed->moves < current->moves) {
            ++stale;
            continue;
        }
        // Only a harder board resets the count. An equally hard one is still adopted, which lets
        // the search drift across level ground without being counted as stale.
        if (changed->moves > current->moves) stale = 0;
        current = std::move(changed);
        if (current->moves >= minMoves) {
            found.push_back(*current);
            current.reset();
        }
    }
    return found;
}

std::vector<FarthestBoard> FindBoardsNear(const std::vector<Board>& starts, std::uint64_t seed,
                                          int fewestMoves, int mostMoves, int count, int perStart,
                                          int maxChanges) {
    // Shared by all starts, so the draws spent on one start affect what is found near the next.
    BoardGenerator generator(seed);
    std::vector<FarthestBoard> found;
    std::set<std::string> seen;
    for (const Board& start : starts) {
        std::optional<FarthestBoard> current = FarthestWalked(start);
        if (!current) continue;
        int kept = 0;
        for (int change = 0;
             change < maxChanges && kept < perStart && static_cast<int>(found.size()) < count;
             ++change) {
            std::optional<FarthestBoard> next = FarthestWalked(
                Board(ChangedLayout(generator, current->board.Blocks(), kMostBlocks)));
            // A result outside the range is dropped and the next change is again made to the last
            // board within it.
            if (!next || next->moves < fewestMoves || next->moves > mostMoves) continue;
            // Adopted before the duplicate test, so the search can pass through layouts already
            // found on its way to new ones.
            current = std::move(next);
            // One board per layout, whatever the order of its blocks.
            if (!seen.insert(ToGridString(CanonicalBoard(current->board))).second) continue;
            found.push_back(*current);
            ++kept;
        }
    }
    return found;
}
