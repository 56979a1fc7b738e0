#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "puzzle/board.h"

// Random puzzle boards from a fixed seed: the same seed gives the same boards on every machine
// (its own generator and arithmetic, no standard distributions).
class BoardGenerator {
  public:
    explicit BoardGenerator(std::uint64_t seed) : state_(seed) {}

    // A board the game could show: block 0 horizontal, 2 cells, in the exit row at column 0 to 4;
    // 3 to 13 blocks of 2 or 3 cells inside the grid, none overlapping. About one board in five
    // gets another horizontal block in the exit row, in front of or behind block 0.
    Board Next();
    // The same with blockCount blocks at most (fewer when the grid is too full to place them).
    Board Next(int blockCount);
    // A board no path of the game builds: blocks may overlap or stand partly outside the grid.
    Board NextMalformed();

    // A value from 0 up to, not including, n.
    int Below(int n);

  private:
    std::uint64_t NextWord();

    std::uint64_t state_;
};

// The board of the start's reachable set that needs the most moves to solve, and that count;
// none when no board of the set is solved. It walks the whole set, so it is for finding load
// tests, not for play. The start must be a board the game could show (blocks inside the grid,
// block 0 at most one cell into the exit, at most 16 blocks).
struct FarthestBoard {
    Board board;
    int moves;
};
std::optional<FarthestBoard> FarthestFromSolution(const Board& start);

// Every board reachable from the start, walked plainly: in the order a breadth-first walk finds
// them (block by block, each block's moves towards its far end nearest first, then towards 0
// nearest first), each with its fewest moves to a solved board (-1 when none is reachable),
// and the boards that need the most moves in the order a breadth-first walk back from the
// solved boards reaches them. Refuses (returns none) a set of more than `most` boards.
struct PlainWalk {
    std::vector<Board> boards;
    std::vector<int> moves;
    std::vector<std::size_t> hardest;
    int mostMoves = -1;
};
std::optional<PlainWalk> WalkPlainly(const Board& start, std::size_t most);

// Load-test boards: starting from a generated board, changes one block at a time (takes one
// away, adds one or puts one elsewhere) and keeps the change while the farthest board of the
// reachable set needs no fewer moves; after 300 changes without progress it starts afresh.
// Each time the farthest board needs minMoves or more it is kept and the search starts afresh,
// until `count` boards are found or `maxChanges` changes were tried.
std::vector<FarthestBoard> FindHardBoards(std::uint64_t seed, int minMoves, int count,
                                          int maxChanges);

// The farthest board of the start's set by the game's own walk (the first of its hardest boards);
// none for a set with no solved board or of more than 40000 boards. Quick enough to search for
// many load-test boards.
std::optional<FarthestBoard> FarthestWalked(const Board& start);

// Load-test boards near known hard ones: from each start's layout, one block change after
// another, every layout whose farthest board needs fewestMoves to mostMoves moves is taken on
// and its farthest board kept (each layout once, in any block order), up to perStart of them
// or maxChanges changes per start, and `count` in all.
std::vector<FarthestBoard> FindBoardsNear(const std::vector<Board>& starts, std::uint64_t seed,
                                          int fewestMoves, int mostMoves, int count, int perStart,
                                          int maxChanges);
