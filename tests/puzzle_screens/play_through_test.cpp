// Whole runs of the puzzle: the first level guided by its hint, and all 30 levels in order.
#include <cmath>
#include <optional>

#include "puzzle/puzzle.h"
#include "puzzle_game.h"

namespace {

struct HintedMove {
    int block;
    int cell;  // the ghost's column (horizontal block) or row (vertical block)
};

// What the hint shows: the marked block and where its ghost stands.
std::optional<HintedMove> hinted_move(PuzzleGame& g) {
    const float unit = GameController::BoxSize / 100;
    const engine::Vec2 corner = GameController::LeftTopPositon;
    const engine::Vec3 ghost = GameController::hintObj->position();
    for (std::size_t i = 0; i < GameController::gameObjs.size(); ++i) {
        BlockMovement& b = g.block(static_cast<int>(i));
        if (!b.isthiscurrHintObj) continue;
        float cell =
            b.thisBlock.IsHorizontal() ? (ghost.x - corner.x) / unit : (corner.y - ghost.y) / unit;
        return HintedMove{static_cast<int>(i), static_cast<int>(std::lround(cell))};
    }
    return std::nullopt;
}

TEST(PlayThrough, FreshInstallPlaysTheFirstLevelGuidedByTheHint) {
    PuzzleGame g;
    g.open_level_select();
    EXPECT_TRUE(g.run(R"(
        expect orientation portrait
        expect clickable select_Level 0
        expect active "LevelPanel/Level 1/open"
        expect inactive "LevelPanel/Level 1/lock"
        expect unclickable select_Level 1
        expect active "LevelPanel/Level 2/lock"
        expect unclickable select_Level 29
        expect pref mini_totalLevel 29
        expect pref mini_currentlevel 0
    )"));
    EXPECT_EQ(g.find("Level 1")->get<engine::Image>()->picture.name, "level_selected");
    EXPECT_EQ(g.find("Level 2")->get<engine::Image>()->picture.name, "level_open");

    ASSERT_TRUE(
        g.run("click select_Level 0\nuntil scene 4 timeout 1\nuntil flag HintMode true timeout 1"));
    EXPECT_TRUE(g.run(R"(expect text currLevelText "Level : 1")"));
    int moves = 0;
    for (;;) {
        auto move = hinted_move(g);
        ASSERT_TRUE(move) << "no block is hinted after " << moves << " moves";
        if (move->block == 0) break;  // the hint now points the car out
        ASSERT_TRUE(
            g.run("slide " + std::to_string(move->block) + " " + std::to_string(move->cell)));
        ++moves;
        ASSERT_LT(moves, 10);
    }
    EXPECT_EQ(GameController::TotalMove, moves + 1);
    g.frames(2);
    EXPECT_TRUE(g.active("Glow"));
    EXPECT_TRUE(g.active("line"));
    ASSERT_TRUE(g.run("tapon Player\nwait 2.9"));
    EXPECT_FALSE(g.active("Level_Complete_panel"));
    ASSERT_TRUE(g.run("wait 0.15"));
    EXPECT_TRUE(g.active("Level_Complete_panel"));
    EXPECT_EQ(g.engine().clock().time_scale, 0);
    EXPECT_EQ(g.prefs().get_int("mini_currentlevel"), 1);
    EXPECT_EQ(g.prefs().get_int("mini_levels"), 1);
    EXPECT_FALSE(g.asked_for("interstitial"));
    EXPECT_FALSE(g.active("hint"));  // the hint button goes when the car drives out
}

// Every level solved by the solver and played by sliding blocks with the finger, then the exit
// tap and the next level from the level-complete panel.
TEST(PlayThrough, AllThirtyLevelsInOrder) {
    PuzzleGame g;
    g.open_level_select();
    ASSERT_TRUE(g.run("click select_Level 0\nuntil scene 4 timeout 1\nframes 1"));
    const int levels = GameController::MaxLevel();
    for (int level = 0; level < levels; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        ASSERT_EQ(GameController::currLevel, level);
        if (level == 0) {
            ASSERT_TRUE(g.run("until flag HintMode true timeout 1"));
        }
        const std::size_t ads_before = g.ad_requests().size();
        auto solution = Puzzle::FindSolutionBFS(GameController::GameBoard);
        ASSERT_TRUE(solution);
        // The last move of a solution is the car's way out, which the exit tap makes.
        for (std::size_t k = 1; k + 1 < solution->Moves.size(); ++k) {
            const Board& next = solution->Moves[k];
            const int index = next.HighlightIndex();
            const Block& b = next.Blocks()[static_cast<std::size_t>(index)];
            const int cell = b.IsHorizontal() ? b.Column() : b.Row();
            ASSERT_TRUE(g.run("slide " + std::to_string(index) + " " + std::to_string(cell)));
            ASSERT_TRUE(g.run("expect board \"" + ToGridString(next) + "\""));
        }
        ASSERT_TRUE(
            g.run("frames 2\nexpect active Glow\ntapon Player\nwait 3.05\n"
                  "expect active Level_Complete_panel"));
        const int won = level + 1 < levels ? level + 1 : levels - 1;
        ASSERT_EQ(g.prefs().get_int("mini_currentlevel"), won);
        // The interstitial follows the wins of the 3rd, 6th, ... 27th level.
        bool interstitial = false;
        for (std::size_t i = ads_before; i < g.ad_requests().size(); ++i)
            interstitial = interstitial || g.ad_requests()[i] == "interstitial";
        EXPECT_EQ(interstitial, won % 3 == 0 && level < 29);
        if (level + 1 == levels) break;
        ASSERT_TRUE(g.run("click next_level\nframes 3"));
    }
    EXPECT_EQ(g.prefs().get_int("mini_currentlevel"), 29);
    EXPECT_EQ(g.prefs().get_int("mini_levels"), 29);
}

}  // namespace
