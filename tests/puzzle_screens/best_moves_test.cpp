// The move count and the fewest moves on the play screen and the level-complete panel, the
// player's own best in the store, and the level select's marks for levels solved in the fewest.
#include "puzzle/PuzzleBest.h"
#include "puzzle/fewest_moves.h"
#include "puzzle_game.h"

namespace {

std::string counts(const std::string& moves_text, int moves, const std::string& best_text,
                   int best) {
    return "expect text " + moves_text + " \"Moves " + std::to_string(moves) + "\"\nexpect text " +
           best_text + " \"Par " + std::to_string(best) + "\"\n";
}

TEST(BestMoves, TheHintPathTakesTheFewestAndGetsTheMark) {
    PuzzleGame g;
    ASSERT_TRUE(g.play_level(0));  // the first level plays guided by its hint
    ASSERT_TRUE(g.run("until flag HintMode true timeout 1\n" +
                      counts("MovesText", 0, "BestText", 1) + "slide 1 0\n" +
                      counts("MovesText", 1, "BestText", 1)));
    ASSERT_TRUE(g.run("tapon Player\nwait 3.05\nexpect active Level_Complete_panel\n" +
                      counts("ResultMoves", 1, "ResultBest", 1) + "expect active BestMark\n" +
                      "expect text BestMark \"Solved with the hint\"\n" +
                      "expect pref mini_best_0 1"));
    // The level select marks it, and only it.
    ASSERT_TRUE(
        g.run("click back\nuntil scene 3 timeout 1\nframes 1\n"
              "expect active \"LevelPanel/Level 1/best\"\n"
              "expect inactive \"LevelPanel/Level 2/best\""));
}

TEST(BestMoves, ALongerSolutionShowsBothCountsAndNoMark) {
    PuzzleGame g;
    ASSERT_TRUE(g.play_level(1));
    const int best = FewestPlayerMoves(1);
    ASSERT_EQ(best, 2);
    // A detour of two moves (block 2 down and back up), then the shortest way.
    ASSERT_TRUE(g.run("slide 2 4\n" + counts("MovesText", 1, "BestText", best) + "slide 2 3\n" +
                      counts("MovesText", 2, "BestText", best)));
    ASSERT_TRUE(g.win_level());
    ASSERT_TRUE(g.run(counts("ResultMoves", best + 2, "ResultBest", best) +
                      "expect inactive BestMark\nexpect pref mini_best_1 " +
                      std::to_string(best + 2)));
    ASSERT_TRUE(
        g.run("click back\nuntil scene 3 timeout 1\nframes 1\n"
              "expect inactive \"LevelPanel/Level 2/best\""));
}

TEST(BestMoves, UndoLowersTheCount) {
    PuzzleGame g;
    ASSERT_TRUE(g.play_level(1));
    ASSERT_TRUE(g.run("slide 2 4\nslide 2 3\n" + counts("MovesText", 2, "BestText", 2) +
                      "click Undo\n" + counts("MovesText", 1, "BestText", 2) + "click Undo\n" +
                      counts("MovesText", 0, "BestText", 2) + "click Undo\n" +
                      counts("MovesText", 0, "BestText", 2)));
    // In hint mode as well, where the controller's own counter is a place in the solution.
    g.prefs().set_int("ads", 1);
    ASSERT_TRUE(g.run("click watchvideo\nuntil flag HintMode true timeout 1\nslide 1 3\n" +
                      counts("MovesText", 1, "BestText", 2) + "click Undo\n" +
                      counts("MovesText", 0, "BestText", 2)));
}

TEST(BestMoves, OnlyABetterWinIsStoredAndAMissingOrBadEntryIsNotYetSolved) {
    PuzzleGame g;
    EXPECT_FALSE(PuzzleBest::Own(3));
    EXPECT_FALSE(PuzzleBest::SolvedInFewest(3));
    g.prefs().set_int("mini_best_3", 0);
    EXPECT_FALSE(PuzzleBest::Own(3));
    g.prefs().set_string("mini_best_4", "fast");
    EXPECT_FALSE(PuzzleBest::Own(4));
    EXPECT_TRUE(PuzzleBest::Record(3, 6));
    EXPECT_FALSE(PuzzleBest::Record(3, 7));
    EXPECT_FALSE(PuzzleBest::Record(3, 6));
    EXPECT_EQ(g.prefs().get_int("mini_best_3"), 6);
    EXPECT_TRUE(PuzzleBest::Record(3, FewestPlayerMoves(3)));
    EXPECT_TRUE(PuzzleBest::SolvedInFewest(3));
    // The progress record's own keys are untouched.
    EXPECT_FALSE(g.prefs().has_key("mini_levels"));
    EXPECT_FALSE(g.prefs().has_key("mini_currentlevel"));
}

}  // namespace
