#include <cstddef>
#include <cstdint>
#include <deque>
#include <unordered_set>
#include <utility>
#include <vector>

#include "puzzle/compact_search.h"
#include "puzzle/puzzle.h"

namespace {

// Spreads every field of every block, unlike the board's own XOR hash.
struct StrongBoardHash {
    std::size_t operator()(const Board& board) const noexcept {
        std::uint64_t hash = 0x9e3779b97f4a7c15ULL;
        for (const Block& block : board.Blocks()) {
            for (std::int32_t field : {block.Row(), block.Column(), block.Length(),
                                       static_cast<std::int32_t>(block.Orientation())}) {
                hash ^= static_cast<std::uint32_t>(field);
                hash *= 0x100000001b3ULL;
                hash ^= hash >> 29;
            }
        }
        return static_cast<std::size_t>(hash);
    }
};

struct Node {
    Board board;
    std::int32_t moveCount;
    std::size_t previous;  // index into the node list; the start node points at itself
};

// The plain search over whole boards, for boards the compact form cannot hold (blocks outside
// the grid, overlapping blocks, more than 21 blocks). The game never builds such a board.
std::optional<BoardSolution> SolveGeneral(const Board& initial) {
    std::deque<Node> nodes;  // the queue; nodes stay put as it grows
    std::unordered_set<Board, StrongBoardHash> known;
    nodes.push_back(Node{initial, 0, 0});
    for (std::size_t head = 0; head < nodes.size(); ++head) {
        if (nodes[head].board.IsSolved()) {
            BoardSolution solution;
            solution.MoveCount = nodes[head].moveCount;
            solution.Moves.resize(static_cast<std::size_t>(solution.MoveCount) + 1, initial);
            for (std::size_t at = head, k = solution.Moves.size(); k-- > 0;
                 at = nodes[at].previous) {
                solution.Moves[k] = nodes[at].board;
            }
            return solution;
        }
        for (Board& successor : nodes[head].board.GetLegalMoves()) {
            if (!known.insert(successor).second) continue;
            nodes.push_back(Node{successor, nodes[head].moveCount + 1, head});
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<BoardSolution> Puzzle::FindSolutionBFS(const Board& initial) {
    if (initial.Blocks().empty()) return std::nullopt;
    if (puzzle_search::FitsCompactSearch(initial.Blocks())) {
        return puzzle_search::SolveCompact(initial);
    }
    return SolveGeneral(initial);
}
