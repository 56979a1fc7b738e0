#include "board_generator.h"

#include <cstddef>
#include <deque>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

using Orientation = BlockOrientation::Orientation;

bool FitsAmong(const std::vector<Block>& blocks, const Block& block) {
    for (const Block& other : blocks) {
        if (other.Intersects(block)) return false;
    }
    return true;
}

struct StrongHash {
    std::size_t operator()(const Board& board) const noexcept {
        std::size_t hash = 1469598103934665603ULL;
        for (const Block& block : board.Blocks()) {
            for (std::int32_t field : {block.Row(), block.Column(), block.Length(),
                                       static_cast<std::int32_t>(block.Orientation())}) {
                hash = (hash ^ static_cast<std::size_t>(field)) * 1099511628211ULL;
            }
        }
        return hash;
    }
};

}  // namespace

std::uint64_t BoardGenerator::NextWord() {  // splitmix64
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

int BoardGenerator::Below(int n) {
    return static_cast<int>(NextWord() % static_cast<std::uint64_t>(n));
}

Board BoardGenerator::Next() {
    return Next(3 + Below(11));
}

Board BoardGenerator::Next(int blockCount) {
    std::vector<Block> blocks{Block(Orientation::Horizontal, Board::HoleRow, Below(5), 2)};
    if (Below(5) == 0) {  // another horizontal block in the exit row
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
        const int along = Below(Board::Width - length + 1);
        const int line = Below(Board::Width);
        const Block block = Below(2) == 0 ? Block(Orientation::Horizontal, line, along, length)
                                          : Block(Orientation::Vertical, along, line, length);
        if (FitsAmong(blocks, block)) blocks.push_back(block);
    }
    return Board(std::move(blocks));
}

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

std::optional<FarthestBoard> FarthestFromSolution(const Board& start) {
    // Every board reachable from the start, with the moves between them.
    std::vector<Board> boards{start};
    std::unordered_map<Board, std::size_t, StrongHash> indexOf{{start, 0}};
    std::vector<std::vector<std::size_t>> predecessors(1);
    for (std::size_t at = 0; at < boards.size(); ++at) {
        const std::vector<Board> successors = boards[at].GetLegalMoves();
        for (const Board& next : successors) {
            auto [it, added] = indexOf.try_emplace(next, boards.size());
            if (added) {
                boards.push_back(next);
                predecessors.emplace_back();
            }
            predecessors[it->second].push_back(at);
        }
    }
    // Moves to the nearest solved board, walking the moves backwards from every solved board.
    std::vector<int> distance(boards.size(), -1);
    std::deque<std::size_t> queue;
    for (std::size_t i = 0; i < boards.size(); ++i) {
        if (boards[i].IsSolved()) {
            distance[i] = 0;
            queue.push_back(i);
        }
    }
    if (queue.empty()) return std::nullopt;
    std::size_t farthest = queue.front();
    while (!queue.empty()) {
        const std::size_t at = queue.front();
        queue.pop_front();
        if (distance[at] > distance[farthest]) farthest = at;
        for (std::size_t before : predecessors[at]) {
            if (distance[before] >= 0) continue;
            distance[before] = distance[at] + 1;
            queue.push_back(before);
        }
    }
    return FarthestBoard{Board(boards[farthest].Blocks()), distance[farthest]};
}
