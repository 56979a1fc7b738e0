/*
 * Searches breadth-first from one board, taking nodes off a queue until one is solved, the queue
 * runs dry or the budget is spent. Nodes link back to their parents, and the answer is rebuilt
 * from those links. The chosen hash changes only the type of the known set.
 */
#include "reference_solver.h"

#include <cstddef>
#include <memory>
#include <queue>
#include <stack>
#include <unordered_set>
#include <vector>

namespace {

// Mixes in block fields only, in block order. HighlightIndex stays out, so one layout reached by
// moving different blocks hashes alike.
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

BoardSolution BuildResult(const std::shared_ptr<const BoardMove>& goal) {
    // The links run from goal to start, so the stack turns them round; two moves give three
    // boards.
    std::stack<Board> boards;
    for (std::shared_ptr<const BoardMove> node = goal; node; node = node->PreviousMove) {
        boards.push(node->Board);
    }
    BoardSolution solution;
    solution.MoveCount = goal->MoveCount;
    while (!boards.empty()) {  // top first: the start board
        solution.Moves.push_back(boards.top());
        boards.pop();
    }
    return solution;
}

template <typename KnownSet>
ReferenceResult Search(const Board& initial, std::int64_t maxNodesTaken) {
    ReferenceResult result;
    std::queue<std::shared_ptr<const BoardMove>> open;
    auto start = std::make_shared<BoardMove>();
    start->Board = initial;
    start->MoveCount = 0;
    start->KnownBoards = std::make_shared<std::unordered_set<Board>>();
    open.push(start);
    // A move back to the start thus queues it once more, and nodesTaken counts it twice.
    KnownSet known;  // the start board is not entered
    while (!open.empty()) {
        // Tested before a node is taken: a goal that is the 7th node needs a budget of at least 7.
        if (result.nodesTaken == maxNodesTaken) {
            result.finished = false;
            return result;
        }
        const std::shared_ptr<const BoardMove> node = open.front();
        open.pop();
        ++result.nodesTaken;
        // Reads block 0 unconditionally, so the board must have at least one block.
        if (node->Board.Blocks()[0].Column() >= 5) {
            result.solution = BuildResult(node);
            return result;
        }
        for (const Board& next : node->Board.GetLegalMoves()) {
            if (known.count(next) != 0) continue;
            // Entered when queued, not when taken, so two parents cannot both queue the same
            // board.
            known.insert(next);
            auto child = std::make_shared<BoardMove>();
            child->Board = next;
            child->MoveCount = node->MoveCount + 1;
            child->PreviousMove = node;
            open.push(child);
        }
    }
    return result;
}

}  // namespace

ReferenceResult ReferenceFindSolutionBFS(const Board& initial, KnownSetHash hash,
                                         std::int64_t maxNodesTaken) {
    if (hash == KnownSetHash::Strong) {
        return Search<std::unordered_set<Board, StrongHash>>(initial, maxNodesTaken);
    }
    return Search<std::unordered_set<Board>>(initial, maxNodesTaken);
}
