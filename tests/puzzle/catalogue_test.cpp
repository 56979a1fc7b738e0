/*
 * Compares the boards the game hands out with kCatalogue, row by row, and solves each one to
 * confirm its move count. Further tests pin which easy levels repeat earlier ones and that a new
 * call for a list returns boards with arrays of their own. That matters because copies of a board
 * share their blocks, so a changed board could otherwise alter later plays of the same level.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "catalogue_table.h"
#include "puzzle/board_text.h"
#include "puzzle/puzzle.h"
#include "test_boards.h"

namespace {

std::vector<Board> ListOf(CatalogueList list) {
    switch (list) {
        case CatalogueList::Easy:
            return Puzzle::EasyPuzzles();
        case CatalogueList::Medium:
            return Puzzle::MediumPuzzles();
        case CatalogueList::Hard:
            return Puzzle::HardPuzzles();
    }
    // Reached only for a value that is none of the enumerators; the empty list keeps every path
    // returning.
    return {};
}

TEST(CatalogueTest, EveryBoardMatchesTheTableAndNeedsItsMoveCount) {
    // The order must follow CatalogueList, whose value is the subscript below.
    const std::vector<Board> lists[] = {Puzzle::EasyPuzzles(), Puzzle::MediumPuzzles(),
                                        Puzzle::HardPuzzles()};
    EXPECT_EQ(lists[0].size(), 30U);
    EXPECT_EQ(lists[1].size(), 3U);
    EXPECT_EQ(lists[2].size(), 3U);
    for (const CatalogueRow& row : kCatalogue) {
        SCOPED_TRACE(std::string(row.blockList));
        const std::vector<Board>& list = lists[static_cast<int>(row.list)];
        ASSERT_LT(static_cast<std::size_t>(row.index), list.size());
        // This copy shares its array with the board in the list, so the comparisons with the
        // stored position have to come before SetBlock.
        Board board = list[static_cast<std::size_t>(row.index)];
        EXPECT_EQ(board.HighlightIndex(), -1);
        EXPECT_EQ(board.Blocks().size(), static_cast<std::size_t>(row.blocks));
        EXPECT_EQ(ToBlockList(board), row.blockList);
        EXPECT_EQ(ToGridString(board), row.grid);
        const ParsedBoard fromGrid = ParseGridString(row.grid);
        ASSERT_TRUE(fromGrid.board) << fromGrid.error;
        EXPECT_EQ(*fromGrid.board, board);

        if (row.list == CatalogueList::Easy) {
            board.SetBlock(0, H(Board::HoleRow, 0, 2));  // as laid out for play
            // The parser refuses overlaps, so reading the board back proves that column 0 was free
            // for block 0.
            EXPECT_TRUE(ParseBlockList(ToBlockList(board)).board) << "block 0 at column 0 overlaps";
        }
        const std::optional<BoardSolution> solution = Puzzle::FindSolutionBFS(board);
        ASSERT_TRUE(solution);
        EXPECT_EQ(solution->MoveCount, row.moves);
    }
}

TEST(CatalogueTest, RepeatedLevelsAreTheSameBoards) {
    const std::vector<Board> easy = Puzzle::EasyPuzzles();
    const std::pair<int, int> repeats[] = {{23, 9}, {29, 9}, {25, 5}, {26, 6}, {27, 7}, {28, 8}};
    for (const auto& [later, earlier] : repeats) {
        EXPECT_EQ(easy[static_cast<std::size_t>(later)], easy[static_cast<std::size_t>(earlier)])
            << later << " and " << earlier;
    }
    // Two different levels must compare unequal, or the matches above would prove nothing.
    EXPECT_FALSE(easy[9] == easy[10]);
}

TEST(CatalogueTest, EachWalkBuildsFreshBoards) {
    for (CatalogueList list : {CatalogueList::Easy, CatalogueList::Medium, CatalogueList::Hard}) {
        std::vector<Board> first = ListOf(list);
        const std::vector<Board> second = ListOf(list);
        ASSERT_EQ(first.size(), second.size());
        const Board untouched(second[0].Blocks());  // a copy with an array of its own
        ASSERT_EQ(first[0], untouched);
        first[0].AddNewValue(0, 4);
        first[0].SetBlock(1, H(0, 0, 2));
        EXPECT_FALSE(first[0] == untouched);
        EXPECT_EQ(second[0], untouched);
        // A list requested after the changes must still start with the original board.
        EXPECT_EQ(ListOf(list)[0], untouched);
    }
}

}  // namespace
