// zephyran-solve, run as the real executable.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "catalogue_table.h"

namespace {

namespace fs = std::filesystem;

// Status is the exit code, or -1 if the tool did not exit normally, for example when a signal
// ended it.
struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Makes one shell word of any text. Inside single quotes only the quote itself is special, so it
// closes the string, adds an escaped quote and reopens it: it's becomes 'it'\''s'.
std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string Slurp(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Gives each test its own directory, named by process id and test name so that tests running in
// parallel do not share files. Within a test, each Run overwrites stdin.txt, out.txt and err.txt.
class SolveToolTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("zephyran-solve-test-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path Write(const std::string& name, const std::string& text) {
        const fs::path path = dir_ / name;
        // The temporary stream closes at the end of this statement, so the text is on file before
        // the tool is started.
        std::ofstream(path) << text;
        return path;
    }

    // The arguments go to the shell as they stand, so callers must pass paths and odd characters
    // through Quoted. Redirecting the two output streams to separate files lets a test check each
    // alone.
    ToolRun Run(const std::string& args, const std::string& input = "") {
        const fs::path in = Write("stdin.txt", input);
        const std::string command = Quoted(ZEPHYRAN_SOLVE_PATH) + " " + args + " < " + Quoted(in) +
                                    " > " + Quoted(dir_ / "out.txt") + " 2> " +
                                    Quoted(dir_ / "err.txt");
        const int raw = std::system(command.c_str());
        ToolRun run;
        // std::system returns a wait status, not the exit code, which has to be unpacked from it.
        run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        run.out = Slurp(dir_ / "out.txt");
        run.err = Slurp(dir_ / "err.txt");
        return run;
    }

    fs::path dir_;
};

// The grid string is H202 V142 V342 in its other form: x fills indexes 12 and 13, which is row 2,
// columns 0 and 1. Six input lines give four answers, as the comment and the blank line print
// nothing. A carriage return and outer spaces are accepted, and a board with no solution still
// leaves the status at 0.
TEST_F(SolveToolTest, SolvesEachBoardLineInEitherForm) {
    const ToolRun run = Run("",
                            "..........a.xx..a.....b.....b.......\n"
                            "# a comment, then a blank line\n"
                            "\n"
                            "H202 V123 V302 V053\r\n"
                            "  H202 H232  \n"
                            "H252 V002\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "2 1:0 0:5\n3 1:3 3:3 0:5\nnone\n0\n");
    EXPECT_EQ(run.err, "");
}

TEST_F(SolveToolTest, BadLinesAreReportedWithTheirNumberAndTheRestSolved) {
    const ToolRun run = Run("",
                            "H202 V142 V342\n"
                            "..........a.xx..a.....b.....b......\n"
                            "H202 V142 H232\n"
                            "V202 H002\n"
                            "H202\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "2 1:0 0:5\n1 0:5\n");
    EXPECT_EQ(run.err,
              "stdin:2: wrong length: 35 characters, a grid string has 36\n"
              "stdin:3: blocks 1 (V142) and 2 (H232) overlap\n"
              "stdin:4: block 0 (V202): block 0 is not horizontal\n");
}

// Messages carry the file's own name and line number, and a file that is missing does not hold
// back the answers from the others.
TEST_F(SolveToolTest, ReadsNamedFilesInTurn) {
    const fs::path first = Write("first.txt", "H202 V142 V342\nxx\n");
    const fs::path second = Write("second.txt", "H242 V002\n");
    const ToolRun run =
        Run(Quoted(first) + " " + Quoted(second) + " " + Quoted(dir_ / "missing.txt"));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "2 1:0 0:5\n2 0:0 0:5\n");
    EXPECT_NE(run.err.find(first.string() + ":2: wrong length: 2 characters"), std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("cannot read " + (dir_ / "missing.txt").string()), std::string::npos)
        << run.err;
}

TEST_F(SolveToolTest, BlockZeroOutsideTheExitRowIsRefusedNamingTheLine) {
    const ToolRun run = Run("",
                            ".........xx.........................\n"
                            "H202 V142 V342\n"
                            "H402\n"
                            "...........x........................\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "2 1:0 0:5\n");
    EXPECT_EQ(run.err,
              "stdin:1: block 0 is in row 1, not in row 2, the exit's row\n"
              "stdin:3: block 0 is in row 4, not in row 2, the exit's row\n"
              "stdin:4: block 0 is in row 1, not in row 2, the exit's row\n");
}

TEST_F(SolveToolTest, AFileThatOpensButCannotBeReadExitsOne) {
    const fs::path good = Write("good.txt", "H202 V142 V342\n");
    // On Linux both of these can be opened, but the first read fails, so checking the open alone
    // would take them for empty input.
    for (const std::string& unreadable : {dir_.string(), std::string("/proc/self/mem")}) {
        SCOPED_TRACE(unreadable);
        const ToolRun run = Run(Quoted(unreadable) + " " + Quoted(good));
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "2 1:0 0:5\n") << "the next file is still solved";
        EXPECT_NE(run.err.find("cannot read " + unreadable), std::string::npos) << run.err;
    }
}

TEST_F(SolveToolTest, MessagesEscapeControlBytesAndCutLongInput) {
    // The expected texts below double the backslash: they look for the printed characters \x1b,
    // while the raw byte must not appear.
    const std::string escape = "\x1b]0;owned\x07\x1b[2J";
    const std::string huge(200 * 1024, 'H');
    const ToolRun run = Run("", "H202 " + escape + "\n" + huge + "\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err.find('\x1b'), std::string::npos) << "a terminal escape got through";
    EXPECT_EQ(run.err.find('\x07'), std::string::npos);
    EXPECT_NE(run.err.find("stdin:1: block 1 (\\x1b]0;owned\\x07\\x1b[2J): wrong length"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("stdin:2: block 0 (" + std::string(40, 'H') + "... (204800 bytes))"),
              std::string::npos)
        << run.err.substr(0, 200);
    // Bounds both messages together, though the second input line alone is 204800 bytes.
    EXPECT_LT(run.err.size(), 400u);

    const ToolRun option = Run(Quoted("--\x1b[31m"));
    // A bad command line exits with 2, whereas bad input exits with 1.
    EXPECT_EQ(option.status, 2);
    EXPECT_NE(option.err.find("unknown option '--\\x1b[31m'"), std::string::npos) << option.err;
    EXPECT_EQ(option.err.find('\x1b'), std::string::npos);
}

TEST_F(SolveToolTest, CatalogueListsPrintTheirMoveCounts) {
    for (auto [name, list] :
         {std::pair{"easy", CatalogueList::Easy}, std::pair{"medium", CatalogueList::Medium},
          std::pair{"hard", CatalogueList::Hard}}) {
        SCOPED_TRACE(name);
        const ToolRun run = Run(std::string("--catalogue ") + name);
        EXPECT_EQ(run.status, 0) << run.err;
        std::vector<int> counts;
        std::istringstream lines(run.out);
        // std::stoi reads the leading count and ignores the moves after it. A line saying none
        // would make it throw and so fail the test.
        for (std::string line; std::getline(lines, line);) counts.push_back(std::stoi(line));
        std::vector<int> expected;
        // Rows are taken in table order, so the comparison checks the order of the output as well
        // as the counts.
        for (const CatalogueRow& row : kCatalogue) {
            if (row.list == list) expected.push_back(row.moves);
        }
        EXPECT_EQ(counts, expected);
    }
    // Ten characters are the whole first line with its newline, so the moves are checked here too.
    EXPECT_EQ(Run("--catalogue easy").out.substr(0, 10), "2 1:0 0:5\n");
}

TEST_F(SolveToolTest, CommandLineMistakesAndHelp) {
    const ToolRun unknownList = Run("--catalogue expert");
    EXPECT_EQ(unknownList.status, 2);
    EXPECT_NE(unknownList.err.find("unknown list 'expert'"), std::string::npos);
    EXPECT_EQ(Run("--catalogue").status, 2);
    EXPECT_EQ(Run("--fast").status, 2);
    // A list and a file together are refused, even though each is accepted alone.
    EXPECT_EQ(Run("--catalogue easy boards.txt").status, 2);

    const ToolRun help = Run("--help");
    EXPECT_EQ(help.status, 0);
    for (const char* topic : {"grid string", "block list", "INDEX:POSITION", "none", "--catalogue",
                              "SOURCE:LINE", "Exit status"}) {
        EXPECT_NE(help.out.find(topic), std::string::npos) << topic;
    }
}

}  // namespace
