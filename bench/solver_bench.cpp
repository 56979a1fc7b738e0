// The solver: the fast search against the plain reference search of the tests, on the stored
// puzzle lists and on generated boards that need 30 moves or more.
//
//   solver_bench                        run the benchmarks (Google Benchmark options apply)
//   solver_bench --find-hard-boards S N search for N boards of 30+ moves from seed S and print
//                                       them; the `generated` boards were found this way
//   solver_bench --find-board-set S N   N boards of 28 to 41 moves near the generated ones, the
//                                       farthest of their sets; the `set` boards were found so
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "baseline/baseline_search.h"
#include "board_set.h"
#include "puzzle/board_generator.h"
#include "puzzle/board_maker.h"
#include "puzzle/board_text.h"
#include "puzzle/hard_boards.h"
#include "puzzle/puzzle.h"
#include "puzzle/reference_maker.h"
#include "puzzle/reference_solver.h"

namespace {

constexpr int kHardMoves = 30;
constexpr int kSetFewestMoves = 28;
constexpr int kSetMostMoves = 41;
constexpr int kSetPerStart = 12;

struct NamedBoard {
    std::string name;
    Board board;
};

std::vector<Board> EasyAsPlayed() {
    std::vector<Board> boards = Puzzle::EasyPuzzles();
    for (Board& board : boards) {
        board.SetBlock(0, Block(BlockOrientation::Orientation::Horizontal, Board::HoleRow, 0, 2));
    }
    return boards;
}

std::vector<NamedBoard> LoadBoards() {
    std::vector<NamedBoard> boards;
    const std::vector<Board> medium = Puzzle::MediumPuzzles();
    const std::vector<Board> hard = Puzzle::HardPuzzles();
    for (std::size_t i = 0; i < medium.size(); ++i) {
        boards.push_back({"medium/" + std::to_string(i), medium[i]});
    }
    for (std::size_t i = 0; i < hard.size(); ++i) {
        boards.push_back({"hard/" + std::to_string(i), hard[i]});
    }
    for (std::size_t i = 0; i < std::size(kHardGenerated); ++i) {
        const ParsedBoard parsed = ParseGridString(kHardGenerated[i].grid);
        if (!parsed.board) {
            std::fprintf(stderr, "generated board %zu: %s\n", i, parsed.error.c_str());
            std::exit(1);
        }
        const auto solution = Puzzle::FindSolutionBFS(*parsed.board);
        if (!solution || solution->MoveCount < kHardMoves) {
            std::fprintf(stderr, "generated board %zu needs fewer than %d moves\n", i, kHardMoves);
            std::exit(1);
        }
        boards.push_back({"generated/" + std::to_string(i), *parsed.board});
    }
    return boards;
}

void SolveFast(benchmark::State& state, const std::vector<Board>& boards) {
    int moves = 0;
    for (auto _ : state) {
        moves = 0;
        for (const Board& board : boards) {
            const auto solution = Puzzle::FindSolutionBFS(board);
            moves += solution ? solution->MoveCount : 0;
            benchmark::DoNotOptimize(solution);
        }
    }
    state.counters["moves"] = moves;
}

// The earlier compact search, for before and after in one run.
void SolveBaseline(benchmark::State& state, const std::vector<Board>& boards) {
    int moves = 0;
    for (auto _ : state) {
        moves = 0;
        for (const Board& board : boards) {
            const auto solution = baseline_search::SolveCompact(board);
            moves += solution ? solution->MoveCount : 0;
            benchmark::DoNotOptimize(solution);
        }
    }
    state.counters["moves"] = moves;
}

void SolveReference(benchmark::State& state, const std::vector<Board>& boards, KnownSetHash hash) {
    int moves = 0;
    double taken = 0;
    for (auto _ : state) {
        moves = 0;
        taken = 0;
        for (const Board& board : boards) {
            const ReferenceResult result = ReferenceFindSolutionBFS(board, hash);
            moves += result.solution ? result.solution->MoveCount : 0;
            taken += static_cast<double>(result.nodesTaken);
            benchmark::DoNotOptimize(result);
        }
    }
    state.counters["moves"] = moves;
    state.counters["boards_taken"] = taken;
}

std::vector<Board> BoardSet() {
    std::vector<Board> boards;
    for (std::size_t i = 0; i < std::size(kBoardSet); ++i) {
        const ParsedBoard parsed = ParseGridString(kBoardSet[i].grid);
        const auto solution = parsed.board ? Puzzle::FindSolutionBFS(*parsed.board) : std::nullopt;
        if (!solution || solution->MoveCount != kBoardSet[i].moves) {
            std::fprintf(stderr, "set board %zu: not a board of %d moves\n", i, kBoardSet[i].moves);
            std::exit(1);
        }
        boards.push_back(*parsed.board);
    }
    return boards;
}

// Per list and per board: the fast search, the earlier fast search, the plain search with the
// board's own hash (as the rules have it) and the plain search with a strong hash (the same work
// minus the collisions). The plain searches take long on the boards of the set and the whole
// lists, so those run the fast searches only.
void RegisterAll() {
    const std::vector<Board> easy = EasyAsPlayed();
    auto registerFast = [](const std::string& name, const std::vector<Board>& boards) {
        benchmark::RegisterBenchmark(("fast/" + name).c_str(), [boards](benchmark::State& s) {
            SolveFast(s, boards);
        })->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("baseline/" + name).c_str(), [boards](benchmark::State& s) {
            SolveBaseline(s, boards);
        })->Unit(benchmark::kMicrosecond);
    };
    auto registerSet = [&registerFast](const std::string& name, const std::vector<Board>& boards) {
        registerFast(name, boards);
        benchmark::RegisterBenchmark(("reference/" + name).c_str(), [boards](benchmark::State& s) {
            SolveReference(s, boards, KnownSetHash::BoardHash);
        })->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(
            ("reference_strong_hash/" + name).c_str(),
            [boards](benchmark::State& s) { SolveReference(s, boards, KnownSetHash::Strong); })
            ->Unit(benchmark::kMicrosecond);
    };
    registerSet("easy_list", easy);
    std::vector<Board> generated;
    for (const NamedBoard& named : LoadBoards()) {
        registerSet(named.name, {named.board});
        if (named.name.starts_with("generated/")) generated.push_back(named.board);
    }
    registerFast("generated/all", generated);
    const std::vector<Board> set = BoardSet();
    registerFast("set/all", set);
    for (std::size_t i = 0; i < set.size(); ++i) registerFast("set/" + std::to_string(i), {set[i]});
    // New boards made per second in each band, a fresh seed each time (the game's endless
    // boards 1, 2, 3, ...), by the maker and by the plain climb of the tests that walks every
    // layout it tries afresh (the same boards; the maker before it kept its walks). A hard board
    // takes seconds and an expert one many minutes: run them on their own with
    // --benchmark_filter=make/hard and so on.
    for (const BandInfo& info : Bands()) {
        const int iterations = info.band == Band::Easy ? 20 : info.band == Band::Medium ? 4 : 1;
        benchmark::RegisterBenchmark(("make/" + std::string(info.name)).c_str(),
                                     [band = info.band](benchmark::State& s) {
                                         std::int32_t number = 0;
                                         for (auto _ : s)
                                             benchmark::DoNotOptimize(EndlessBoard(band, ++number));
                                         s.SetItemsProcessed(s.iterations());
                                     })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(iterations);
        benchmark::RegisterBenchmark(
            ("make_plain/" + std::string(info.name)).c_str(),
            [band = info.band](benchmark::State& s) {
                std::int32_t number = 0;
                for (auto _ : s)
                    benchmark::DoNotOptimize(ReferenceMakeBoard(band, EndlessSeed(band, ++number)));
                s.SetItemsProcessed(s.iterations());
            })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(iterations);
    }
}

int FindAndPrintHardBoards(std::uint64_t seed, int count) {
    for (const FarthestBoard& found : FindHardBoards(seed, kHardMoves, count, 1000000)) {
        const auto solution = Puzzle::FindSolutionBFS(found.board);
        std::printf("\"%s\",  // %d moves\n", ToGridString(found.board).c_str(),
                    solution ? solution->MoveCount : -1);
    }
    return 0;
}

int FindAndPrintBoardSet(std::uint64_t seed, int count) {
    // From the generated boards of 30 to 37 moves and the catalogue's first hard board.
    std::vector<Board> starts{Puzzle::HardPuzzles()[0]};
    for (const HardBoard& hard : kHardGenerated)
        if (hard.moves <= kSetMostMoves) starts.push_back(*ParseGridString(hard.grid).board);
    for (const FarthestBoard& found :
         FindBoardsNear(starts, seed, kSetFewestMoves, kSetMostMoves, count, kSetPerStart, 20000)) {
        const auto solution = Puzzle::FindSolutionBFS(found.board);
        std::printf("{\"%s\", %d},\n", ToGridString(found.board).c_str(),
                    solution ? solution->MoveCount : -1);
        std::fflush(stdout);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string_view(argv[1]) == "--find-hard-boards") {
        return FindAndPrintHardBoards(std::strtoull(argv[2], nullptr, 10), std::atoi(argv[3]));
    }
    if (argc == 4 && std::string_view(argv[1]) == "--find-board-set") {
        return FindAndPrintBoardSet(std::strtoull(argv[2], nullptr, 10), std::atoi(argv[3]));
    }
    RegisterAll();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
