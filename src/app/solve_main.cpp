// zephyran-solve: solves puzzle boards given as text, or the stored puzzle lists, and prints the
// shortest solution of each, as the game's hints would show it.

#include <sys/types.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "puzzle/board_maker.h"
#include "puzzle/board_text.h"
#include "puzzle/puzzle.h"

namespace {

// Printed as it stands by --help. The limits it quotes (1 to 1000 boards, the seed range) and the
// exit statuses are set separately by the code below, so a change to one has to be made in both.
constexpr std::string_view kHelp = R"(Usage: zephyran-solve [FILE...]
       zephyran-solve --catalogue easy|medium|hard
       zephyran-solve --generate BAND N [--seed S]
       zephyran-solve --help

Solves sliding-block puzzle boards and prints the shortest solution of each, the one the
game's hints follow.

Boards are read one per line from the named files, one after another, or from standard
input when no file is named (a FILE of "-" also means standard input). A board is either
  a grid string: 36 characters, row 0 from column 0 to 5, then row 1, and so on to row 5;
    '.' a free cell, 'x' block 0 (the player's vehicle), 'a', 'b', 'c', ... blocks 1, 2,
    3, ...; a lone 'x' in column 5 is block 0 standing in the exit, or
  a block list: the blocks in index order, separated by spaces, each written as H or V
    (horizontal or vertical), then its row, column and length as single digits;
    block 0 comes first, e.g. "H202 V142 V342".
Blocks are 2 or 3 cells long, lie inside the 6x6 grid (block 0 may stand one cell out of
the right edge, in the exit) and do not overlap; block 0 must be horizontal, in row 2 (the
exit's row). Blank lines
and lines starting with '#' are skipped; spaces around a board are ignored.

For each board one line is printed: the number of moves, then each move as INDEX:POSITION,
the index of the block moved and its new column (horizontal block) or row (vertical
block); the last move takes block 0 to column 5, into the exit. For example
    ..........a.xx..a.....b.....b.......   prints   2 1:0 0:5
A board that no sequence of moves solves prints "none"; one already solved prints "0".

  --catalogue LIST   solve the game's stored puzzles instead: easy (the 30 levels, with
                     block 0 moved to column 0 as the game lays them out), medium or hard
                     (as stored); one line per puzzle, in order
  --generate BAND N  make N new boards of a difficulty band and print each as its grid
                     string and its number of moves; BAND is easy (8 to 14 moves), medium
                     (15 to 24), hard (25 to 34) or expert (35 or more), N 1 to 1000.
                     Without --seed these are the band's endless boards 1 to N as the game
                     shows them; --seed S (0 to 18446744073709551615) makes other ones. Each
                     is the hardest position of its layout, with the car at column 0.
  --help             show this text

A line that is not a board is reported on standard error as SOURCE:LINE: what is wrong
(SOURCE is the file name or "stdin"), prints nothing on standard output, and the next
line is read. Messages show input bytes that are not printable as \xNN and cut input
longer than 40 bytes.

Exit status: 0 when every line was a board, 1 when some line was not (or a file could
not be read), 2 for a wrong command line.
)";

// A board without a solution is an ordinary answer, printed as "none"; it does not affect the exit
// status.
void PrintSolution(const Board& board) {
    const std::optional<BoardSolution> solution = Puzzle::FindSolutionBFS(board);
    std::cout << (solution ? SolutionMoves(*solution) : std::string("none")) << '\n';
}

// Returns the exit status: 2 for an unknown list, before anything is solved, otherwise 0. The
// boards go into a local vector first, so that the easy ones can be changed before solving.
int SolveCatalogue(std::string_view list) {
    std::vector<Board> boards;
    if (list == "easy") {
        boards = Puzzle::EasyPuzzles();
        for (Board& board : boards) {
            const Block& player = board.Blocks().front();
            // Block 0 is rebuilt with its own orientation and length but at column 0 of the exit's
            // row. Its stored column is dropped, so the move count is that of the level as laid
            // out for play.
            board.SetBlock(0, Block(player.Orientation(), Board::HoleRow, 0, player.Length()));
        }
    } else if (list == "medium") {
        boards = Puzzle::MediumPuzzles();
    } else if (list == "hard") {
        boards = Puzzle::HardPuzzles();
    } else {
        std::cerr << "zephyran-solve: unknown list '" << ShownText(list)
                  << "' for --catalogue (easy, medium or hard)\n";
        return 2;
    }
    for (const Board& board : boards) PrintSolution(board);
    return 0;
}

// File names are shown whole (up to the longest path the system takes), escaped like any input.
std::string ShownPath(const std::string& path) {
    return ShownText(path, 4096);
}

// The game's goal rule only looks at block 0's column, so a board whose block 0 is anywhere else
// than the exit's row would get a "solution" that no player could play.
std::string ProblemOf(const ParsedBoard& parsed) {
    // SolveLines takes an empty result as leave to dereference the board, so the parser's error
    // has to be non-empty whenever it gives no board.
    if (!parsed.board) return parsed.error;
    const Block& player = parsed.board->Blocks().front();
    if (player.Row() != Board::HoleRow) {
        return "block 0 is in row " + std::to_string(player.Row()) + ", not in row " +
               std::to_string(Board::HoleRow) + ", the exit's row";
    }
    return {};
}

// Solves every board of one source, read line by line as it comes; false when some line was
// not a board or the source could not be read to its end.
bool SolveLines(std::FILE* in, const std::string& source) {
    bool allGood = true;
    char* buffer = nullptr;
    std::size_t capacity = 0;
    long number = 0;
    // getline allocates the buffer and grows it as needed, so one buffer serves all lines and is
    // freed once after the loop. A negative result means the end of the input or a read error;
    // ferror tells them apart below.
    for (ssize_t got; (got = ::getline(&buffer, &capacity, in)) >= 0;) {
        ++number;
        // A view into the buffer, good only until the next getline call. Its length comes from
        // getline, so a zero byte in the input does not cut the line short.
        std::string_view line(buffer, static_cast<std::size_t>(got));
        if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
        const std::size_t first = line.find_first_not_of(" \t\r");
        // The line is already counted, so reported numbers match the source with its blank and
        // comment lines included.
        if (first == std::string_view::npos || line[first] == '#') continue;
        const ParsedBoard parsed = ParseBoardText(line);
        const std::string problem = ProblemOf(parsed);
        if (!problem.empty()) {
            std::cerr << ShownPath(source) << ':' << number << ": " << problem << '\n';
            allGood = false;
            continue;
        }
        PrintSolution(*parsed.board);
    }
    // errno is saved before free and the stream output, either of which may change it. Lines
    // solved before a read error have already been printed; the error only makes the result false.
    const int error = std::ferror(in) ? errno : 0;
    std::free(buffer);
    if (error != 0) {
        std::cerr << "zephyran-solve: cannot read " << ShownPath(source) << ": "
                  << std::strerror(error) << '\n';
        return false;
    }
    return allGood;
}

// Accepts digits alone: a sign, a blank or an empty text gives nothing. The largest 64-bit value
// has 20 digits, so longer text is refused, even when the extra digits are leading zeros.
std::optional<std::uint64_t> WholeNumber(std::string_view text, std::uint64_t most) {
    if (text.empty() || text.size() > 20) return std::nullopt;
    std::uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        const auto digit = static_cast<std::uint64_t>(c - '0');
        // Tests before multiplying, so value never wraps. With most = 1000, the last digit of
        // "1000" passes because 100 is not above 1000 / 10, while "1001" fails because 100 is
        // above 999 / 10 = 99. most has to be at least 9, or most - digit could wrap.
        if (value > (most - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

// Each board is asked for by its number k, counted from 1, and the loop carries nothing over from
// one to the next. The seed is tested for presence, not value, so --seed 0 still counts as a given
// seed.
int Generate(Band band, int count, std::optional<std::uint64_t> seed) {
    for (int k = 1; k <= count; ++k) {
        const MadeBoard made = seed ? MakeBoard(band, MixSeed(*seed, static_cast<std::uint64_t>(k)))
                                    : EndlessBoard(band, k);
        // Flushed per board, so each line shows as soon as its board is made, even through a pipe.
        std::cout << ToGridString(made.board) << ' ' << made.moves << '\n' << std::flush;
    }
    return 0;
}

// Returns the status for a wrong command line, so that main can report and leave in one statement.
int Usage(const std::string& problem) {
    std::cerr << "zephyran-solve: " << problem << "\nTry 'zephyran-solve --help'.\n";
    return 2;
}

}  // namespace

// Reads all the arguments first, then runs one of three modes: generate, catalogue or boards from
// files. Conflicts between options are checked only after the loop, so their order does not
// matter; when one is repeated, the last value counts. --help leaves at once, ignoring whatever
// follows it.
int main(int argc, char** argv) {
    std::optional<std::string> catalogue;
    std::optional<Band> band;
    int count = 0;
    std::optional<std::uint64_t> seed;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << kHelp;
            return 0;
        }
        if (arg == "--catalogue") {
            if (i + 1 == argc) return Usage("--catalogue needs a list: easy, medium or hard");
            catalogue = argv[++i];
        } else if (arg == "--generate") {
            // Both values must be there: in "zephyran-solve --generate easy" argc is 3 and i is 1,
            // so 1 + 2 >= 3 refuses it.
            if (i + 2 >= argc) return Usage("--generate needs a band and a count");
            band = BandNamed(argv[++i]);
            if (!band)
                return Usage("unknown band '" + ShownText(argv[i]) +
                             "' for --generate (easy, medium, hard or expert)");
            const auto n = WholeNumber(argv[++i], 1000);
            if (!n || *n < 1)
                return Usage("--generate makes 1 to 1000 boards, not '" + ShownText(argv[i]) + "'");
            count = static_cast<int>(*n);
        } else if (arg == "--seed") {
            if (i + 1 == argc) return Usage("--seed needs a number");
            seed = WholeNumber(argv[++i], ~std::uint64_t{0});
            if (!seed)
                return Usage("--seed takes 0 to 18446744073709551615, not '" + ShownText(argv[i]) +
                             "'");
        } else if (arg.rfind("--catalogue=", 0) == 0) {
            catalogue = arg.substr(std::string_view("--catalogue=").size());
        } else if (arg.size() > 1 && arg[0] == '-') {
            return Usage("unknown option '" + ShownText(arg) + "'");
        } else {
            files.push_back(arg);
        }
    }
    if (seed && !band) return Usage("--seed goes with --generate");
    if (band) {
        if (catalogue || !files.empty()) return Usage("--generate reads no boards and no list");
        return Generate(*band, count, seed);
    }
    if (catalogue) {
        if (!files.empty()) return Usage("--catalogue reads no boards; name no files with it");
        return SolveCatalogue(*catalogue);
    }

    if (files.empty()) files.push_back("-");
    bool allGood = true;
    for (const std::string& file : files) {
        if (file == "-") {
            // SolveLines stands left of && so that it runs even after an earlier source has
            // failed; the other way round, the remaining sources would be skipped.
            allGood = SolveLines(stdin, "stdin") && allGood;
            continue;
        }
        std::FILE* in = std::fopen(file.c_str(), "r");
        if (!in) {
            std::cerr << "zephyran-solve: cannot read " << ShownPath(file) << ": "
                      << std::strerror(errno) << '\n';
            // A file that cannot be opened does not stop the run: the next ones are still solved,
            // and the exit status becomes 1.
            allGood = false;
            continue;
        }
        allGood = SolveLines(in, file) && allGood;
        std::fclose(in);
    }
    return allGood ? 0 : 1;
}
