/*
 * Checks the two text forms of a board, the 36-character grid string and the block list, in both
 * directions. A parser returns a ParsedBoard that holds either a board or an error text, so tests
 * look at board before they dereference it and print error when it is absent. Refusal tests run
 * tables of bad input through ExpectRefused, while accepted input is written back with ToBlockList
 * or ToGridString and compared. The last tests cover how input is quoted in messages and how a
 * board that is partly outside the grid is drawn.
 */
#include "puzzle/board_text.h"

#include <gtest/gtest.h>

#include <string>

#include "test_boards.h"

namespace {

struct BadText {
    const char* text;
    const char* complaint;  // part of the message
};

// Takes the parser as a function pointer so that one helper serves both forms. The complaint needs
// to be only a part of the message, which leaves the rest of the wording free to change.
void ExpectRefused(ParsedBoard (*parse)(std::string_view), const BadText& bad) {
    SCOPED_TRACE(bad.text);
    const ParsedBoard parsed = parse(bad.text);
    EXPECT_FALSE(parsed.board);
    EXPECT_NE(parsed.error.find(bad.complaint), std::string::npos) << parsed.error;
}

TEST(BoardTextTest, GridStringReadsBlocksInLetterOrder) {
    // Character i stands for row i / 6, column i % 6. The first c is at 5, so (0,5), and the first
    // a at 8, so (1,2); c is met first but still becomes block 3, after a and b.
    const ParsedBoard parsed = ParseGridString(".....c..a..cxxa..cb.a...b...........");
    ASSERT_TRUE(parsed.board) << parsed.error;
    EXPECT_EQ(ToBlockList(*parsed.board), "H202 V123 V302 V053");
    EXPECT_EQ(parsed.board->HighlightIndex(), -1);
}

TEST(BoardTextTest, LoneXInColumnFiveIsBlockZeroInTheExit) {
    // The x at 17 is (2,5). The second cell would be in column 6, which the string cannot show, so
    // a lone x is read as length 2 here, while one in column 0 is refused below.
    const ParsedBoard exit = ParseGridString("..........a.....ax..................");
    ASSERT_TRUE(exit.board) << exit.error;
    EXPECT_EQ(exit.board->Blocks()[0], H(2, 5, 2));
    EXPECT_TRUE(exit.board->IsSolved());
    EXPECT_EQ(ToGridString(*exit.board), "..........a.....ax..................");
}

TEST(BoardTextTest, BadGridStringsAreRefusedWithTheReason) {
    // Shape cases cover a single cell, four cells in a row, a detached third cell, a corner and a
    // gap. Letters must also run on without a hole: a and c without b is refused.
    const BadText cases[] = {
        {"..........a.xx..a.....b.....b......", "wrong length: 35 characters"},
        {"..........a.xx..a.....b.....b........", "wrong length: 37 characters"},
        {"", "wrong length: 0 characters"},
        {"X.........a.xx..a.....b.....b.......", "unknown character 'X' at row 0, column 0"},
        {"..........a.xx..a.....b.....b......y", "unknown character 'y' at row 5, column 5"},
        {"..........a.xx..a.....b.....b..... .", "unknown character byte 32"},
        {"............xx..........a...........", "block 'a' is not a straight line"},
        {"aaaa........xx......................", "block 'a' is not a straight line"},
        {"aa..........xx......a...............", "block 'a' is not a straight line"},
        {"a.....aa....xx......................", "block 'a' is not a straight line"},
        {"a.a.........xx......................", "block 'a' is not a straight line"},
        {"..........a.....a.....b.....b.......", "no block 0 (x)"},
        {"x.....x.....a.a.....................", "block 0 (x) is not horizontal"},
        {"xx....aa....cc......................", "block 'b' is missing"},
        {"............x.......................", "block 0 (x) is not a straight line"},
    };
    for (const BadText& bad : cases) ExpectRefused(&ParseGridString, bad);
}

TEST(BoardTextTest, BadBlockListsAreRefusedWithTheReason) {
    // Only block 0 may reach column 6, so H352 as block 1 is refused, and H262 is too far even for
    // block 0. In the first overlap case V142 and H232 share (2,4).
    const BadText cases[] = {
        {"H20 V142", "block 0 (H20): wrong length"},
        {"H202 V1420", "block 1 (V1420): wrong length"},
        {"X202", "unknown character 'X', expected H or V"},
        {"H2a2", "unknown character 'a', row, column and length are digits"},
        {"H202 V144", "block 1 (V144): not a straight line of 2 or 3 cells"},
        {"H201", "not a straight line of 2 or 3 cells"},
        {"V202 H002", "block 0 is not horizontal"},
        {"H202 V552", "block 1 (V552): leaves the grid"},
        {"H202 H352", "leaves the grid"},
        {"H262", "leaves the grid"},
        {"H202 V142 H232", "blocks 1 (V142) and 2 (H232) overlap"},
        {"H202 H202", "blocks 0 (H202) and 1 (H202) overlap"},
        {"", "no block 0"},
    };
    for (const BadText& bad : cases) ExpectRefused(&ParseBlockList, bad);

    const ParsedBoard inExit = ParseBlockList("H252 V002");
    ASSERT_TRUE(inExit.board) << "block 0 may stand one cell into the exit";
    EXPECT_TRUE(inExit.board->IsSolved());
}

TEST(BoardTextTest, EitherFormIsRecognisedAndSurroundingSpaceIgnored) {
    for (const char* text :
         {"  H202 V142 V342\r", "\t..........a.xx..a.....b.....b....... ", "H202\tV142  V342"}) {
        SCOPED_TRACE(text);
        const ParsedBoard parsed = ParseBoardText(text);
        ASSERT_TRUE(parsed.board) << parsed.error;
        EXPECT_EQ(ToBlockList(*parsed.board), "H202 V142 V342");
    }
    EXPECT_NE(ParseBoardText("H202 V1").error.find("wrong length"), std::string::npos);
    // A length given as a character count is the grid string's complaint, as in the table above.
    EXPECT_NE(ParseBoardText("xx").error.find("wrong length: 2"), std::string::npos);
}

TEST(BoardTextTest, InputInMessagesIsEscapedAndCut) {
    EXPECT_EQ(ShownText("H202"), "H202");
    // Control bytes, DEL and bytes above 0x7f each become \x and two hex digits, so a two-byte
    // character gives two escapes. A backslash is doubled, which keeps typed text apart from an
    // escape.
    EXPECT_EQ(ShownText("a\x1b[1m\\\n\x7f\xc3\xa9"), "a\\x1b[1m\\\\\\x0a\\x7f\\xc3\\xa9");
    // The default limit is 40 bytes: 41 are cut, while exactly 40 pass unchanged. The number in
    // brackets is the full length, not the part shown.
    EXPECT_EQ(ShownText(std::string(41, 'v')), std::string(40, 'v') + "... (41 bytes)");
    EXPECT_EQ(ShownText(std::string(40, 'v')), std::string(40, 'v'));
    EXPECT_EQ(ShownText("abcdef", 3), "abc... (6 bytes)");
}

TEST(BoardTextTest, GridOfABoardShowsOnlyCellsInsideTheGrid) {
    EXPECT_EQ(ToGridString(BoardOf("H232 H003 V053")), "aaa..b.....b...xxb..................");
    // Block 1 covers rows -1 and 0, so one a remains at (0,0); block 2 in row 7 leaves no trace,
    // and block 0 shows only its cell in column 5.
    EXPECT_EQ(ToGridString(Board(std::vector<Block>{H(2, 5, 2), V(-1, 0, 2), H(7, 0, 3)})),
              "a................x..................");
}

}  // namespace
