// The level select's locks, the progress a win writes, the results and pause buttons, the sound
// switch, and hints through the rewarded video.
#include "platform/physics/physics2d.h"
#include "puzzle_game.h"

namespace {

TEST(LevelSelect, OpensLevelsUpToTheHighestUnlockedAndPreselectsIt) {
    PuzzleGame g;
    g.prefs().set_int("mini_levels", 4);
    g.open_level_select();
    for (int i = 0; i < 30; ++i) {
        auto* button = g.find("Level " + std::to_string(i + 1));
        ASSERT_TRUE(button);
        const bool open = i <= 4;
        EXPECT_EQ(button->child(0)->active_self(), open) << i;
        EXPECT_EQ(button->child(1)->active_self(), !open) << i;
        EXPECT_EQ(button->get<engine::Button>()->clickable, open) << i;
        EXPECT_EQ(button->get<engine::Image>()->picture.name == "level_selected", i == 4) << i;
    }
    EXPECT_EQ(g.prefs().get_int("mini_currentlevel"), 4);
    EXPECT_TRUE(g.active("loadingscreen"));
    g.seconds(5.05);
    EXPECT_FALSE(g.active("loadingscreen"));
}

TEST(LevelSelect, ALockedLevelButtonDoesNothing) {
    PuzzleGame g;
    g.open_level_select();
    g.seconds(5.05);  // the loading screen has gone
    ASSERT_TRUE(g.run("tapon \"LevelPanel/Level 4\"\nframes 3"));
    EXPECT_EQ(g.scene(), 3);
    EXPECT_EQ(g.prefs().get_int("mini_currentlevel"), 0);
    ASSERT_TRUE(g.run("tapon \"LevelPanel/Level 1\"\nuntil scene 4 timeout 1"));
}

TEST(LevelSelect, UnlockedLevelsBeyondTheLastArePulledBack) {
    PuzzleGame g;
    g.prefs().set_int("mini_levels", 35);
    g.prefs().set_int("mini_currentlevel", 7);
    g.open_level_select();
    EXPECT_EQ(g.prefs().get_int("mini_levels"), 29);
    EXPECT_EQ(g.prefs().get_int("mini_currentlevel"), 29);
    EXPECT_TRUE(g.run("expect clickable select_Level 29"));
}

TEST(LevelSelect, MenuButtonTurnsTheScreenBackAndLoadsTheMenu) {
    PuzzleGame g;
    g.open_level_select();
    ASSERT_TRUE(
        g.run("click mainmenu\nwait 1.9\nexpect orientation portrait\nexpect scene 3\n"
              "until scene 1 timeout 0.3\nexpect orientation landscape-left"));
}

// The progress after the exit: (highest unlocked, level played) -> (next level, highest
// unlocked, interstitial).
TEST(Results, WinningAdvancesTheProgress) {
    struct Case {
        int unlocked, level, current_after, unlocked_after;
        bool interstitial;
    };
    const Case cases[] = {
        {0, 0, 1, 1, false},      // a fresh install's first win
        {5, 2, 3, 5, true},       // a replayed level below the highest: 3 is a multiple of 3
        {28, 28, 29, 29, false},  // the last level opens
        {29, 29, 29, 29, false},  // the last level won stays the last
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("unlocked " + std::to_string(c.unlocked) + ", level " +
                     std::to_string(c.level));
        PuzzleGame g;
        g.prefs().set_int("mini_levels", c.unlocked);
        ASSERT_TRUE(g.play_level(c.level));
        ASSERT_EQ(GameController::currLevel, c.level);
        ASSERT_TRUE(g.win_level());
        EXPECT_EQ(g.prefs().get_int("mini_currentlevel"), c.current_after);
        EXPECT_EQ(g.prefs().get_int("mini_levels"), c.unlocked_after);
        EXPECT_EQ(g.asked_for("interstitial"), c.interstitial);
        EXPECT_EQ(g.engine().clock().time_scale, 0);
    }
}

TEST(Results, ASecondTapOnTheCarDoesNotWinAgain) {
    PuzzleGame g;
    ASSERT_TRUE(g.play_level(3));
    auto solution = Puzzle::FindSolutionBFS(GameController::GameBoard);
    ASSERT_TRUE(g.run("until flag HintMode false timeout 1"));
    // Solve, then tap the car three times before the panel comes.
    std::string script = PuzzleGame::slides_clearing_the_exit(*solution);
    ASSERT_TRUE(
        g.run(script + "frames 2\ntapon Player\nwait 0.5\ntapon Player\nwait 1\ntapon Player"));
    EXPECT_EQ(g.prefs().get_int("mini_currentlevel"), 4);
    EXPECT_EQ(g.prefs().get_int("mini_levels"), 4);
    ASSERT_TRUE(g.run("wait 1.5\nexpect active Level_Complete_panel"));
}

TEST(Results, ATapWhileABlockStandsInTheExitRowDoesNothing) {
    PuzzleGame g;
    ASSERT_TRUE(g.play_level(1));  // block 1 stands in column 2 of the exit row
    g.frames(3);
    EXPECT_FALSE(g.active("Glow"));
    ASSERT_TRUE(g.run("tapon Player\nwait 3.5"));
    EXPECT_FALSE(g.active("Level_Complete_panel"));
    EXPECT_EQ(g.prefs().get_int("mini_currentlevel"), 1);
    // Block 1 out of the row (to rows 3 to 5), block 3 still in it at column 5.
    ASSERT_TRUE(g.run("slide 1 3"));
    EXPECT_FALSE(g.active("Glow"));
    ASSERT_TRUE(g.run("tapon Player\nwait 3.5\nexpect inactive Level_Complete_panel"));
    // Block 3 down too: within a fixed step the ray sees the exit.
    ASSERT_TRUE(g.run("slide 3 3"));
    EXPECT_TRUE(g.active("Glow"));
    EXPECT_TRUE(g.active("line"));
}

TEST(Results, ReplayStartsTheLevelJustWon) {
    for (int level : {4, 29}) {
        SCOPED_TRACE("level " + std::to_string(level));
        PuzzleGame g;
        ASSERT_TRUE(g.play_level(level));
        ASSERT_TRUE(g.win_level());
        ASSERT_TRUE(g.run("click restartonwin\nframes 3"));
        EXPECT_EQ(g.scene(), 4);
        EXPECT_EQ(GameController::currLevel, level);
        EXPECT_TRUE(
            g.run("expect text currLevelText \"Level : " + std::to_string(level + 1) + "\""));
        EXPECT_EQ(g.engine().clock().time_scale, 1);
    }
}

// Pause, the level-complete panel and every way out of the play scene: each leaves the game
// running at full speed with its sound on.
TEST(Results, PauseAndEveryWayOutRestoreTimeAndSound) {
    {
        PuzzleGame g;
        ASSERT_TRUE(g.play_level(1));
        ASSERT_TRUE(g.run("click pasuepanel\nexpect active PausePanel\nexpect timescale 0"));
        EXPECT_TRUE(g.engine().audio().paused);
        EXPECT_TRUE(g.engine().scene().system<engine::Physics2D>().boxes().empty());
        ASSERT_TRUE(
            g.run("click Resume\nframes 1\nexpect inactive PausePanel\nexpect timescale 1"));
        EXPECT_FALSE(g.engine().audio().paused);
        // Every box is back, but block 0's stays off.
        g.frames(1);
        for (auto* box : g.engine().scene().all<engine::BoxCollider2D>())
            EXPECT_EQ(box->enabled(), box->object().name != "0") << box->object().name;
    }
    struct Way {
        const char* op;
        bool from_results;  // on the level-complete panel, else on the pause panel
        int scene;
    };
    for (const Way& way : {Way{"Restart", false, 4}, Way{"back", false, 3}, Way{"home", false, 1},
                           Way{"next_level", true, 4}, Way{"restartonwin", true, 4},
                           Way{"back", true, 3}, Way{"home", true, 1}}) {
        SCOPED_TRACE(std::string(way.op) + (way.from_results ? " after a win" : " from pause"));
        PuzzleGame g;
        ASSERT_TRUE(g.play_level(2));
        if (way.from_results) {
            ASSERT_TRUE(g.win_level());
        }
        // The level-complete panel stops time by itself and covers the pause button.
        ASSERT_TRUE(
            g.run(std::string(way.from_results ? "" : "click pasuepanel\n") + "click " + way.op));
        EXPECT_EQ(g.engine().clock().time_scale, 1);
        EXPECT_FALSE(g.engine().audio().paused);
        ASSERT_TRUE(g.run("until scene " + std::to_string(way.scene) + " timeout 2.5\nframes 1"));
        EXPECT_EQ(g.engine().clock().time_scale, 1);
        EXPECT_FALSE(g.engine().audio().paused);
        if (way.scene == 1) {
            EXPECT_TRUE(g.run("expect orientation landscape-left"));
        }
    }
}

// Restart on the pause panel would throw away a paid hint, so its question comes up over the
// panel. Keeping the hint leaves the pause as it was: the board still dimmed and out of reach,
// the game still stopped, until Resume.
TEST(Results, KeepingTheHintOverThePausePanelKeepsTheGamePaused) {
    PuzzleGame g(engine::AdsMode::Manual);
    ASSERT_TRUE(g.play_level(2));
    ASSERT_TRUE(g.run("click watchvideo\nreward\nuntil flag HintMode true timeout 1"));
    int hinted = 1;
    while (!g.block(hinted).isthiscurrHintObj) ++hinted;
    const Block b = g.block(hinted).thisBlock;
    const Board::Movement room = GameController::GameBoard.CalculateMovement(hinted);
    const int along = b.IsHorizontal() ? b.Column() : b.Row();
    const int onward = along + ((b.IsHorizontal() ? room.Right : room.Down) > 0 ? 1 : -1);
    const std::string slide = "slide " + std::to_string(hinted) + " " + std::to_string(onward);

    ASSERT_TRUE(
        g.run("click pasuepanel\nclick Restart\nframes 1\nexpect active ResetConfirm\n"
              "expect active PausePanel\nclick keep_hint\nframes 1\n"
              "expect inactive ResetConfirm\nexpect active PausePanel\n"
              "expect timescale 0\nexpect flag HintMode true"));
    EXPECT_EQ(g.find("TransBG")->position().x, 0) << "the board behind the panel is dimmed";
    const std::string before = g.board();
    EXPECT_TRUE(g.fails(slide)) << "a block moved behind the pause panel";
    EXPECT_EQ(g.board(), before);

    ASSERT_TRUE(g.run("click Resume\nframes 2\nexpect timescale 1\n" + slide));
    EXPECT_NE(g.board(), before);
}

// The level-complete panel comes 3 s after the winning tap and stops time. Leaving the scene in
// those 3 s must not let it come up on the way out: it would freeze the hand-over to the menu
// under "Loading...", or carry a stopped clock into the next scene. The tap takes the pause
// button away; the pause panel's ways out, pressed at any moment before the panel, also cancel
// it.
TEST(Results, LeavingBeforeTheLevelCompletePanelNeverFreezesTheGame) {
    struct Way {
        const char* button;  // on the pause panel
        int scene;
    };
    for (const Way& way : {Way{"Home", 1}, Way{"Levels", 3}, Way{"Restart", 4}}) {
        for (double after_tap : {0.05, 1.0, 2.0, 2.9, 2.98}) {
            SCOPED_TRACE(std::string(way.button) + " " + std::to_string(after_tap) +
                         " s after the winning tap");
            PuzzleGame g;
            ASSERT_TRUE(g.play_level(2));
            auto solution = Puzzle::FindSolutionBFS(GameController::GameBoard);
            ASSERT_TRUE(solution);
            ASSERT_TRUE(g.run(PuzzleGame::slides_clearing_the_exit(*solution) +
                              "frames 2\nexpect active PauseButton\ntapon Player"));
            g.seconds(after_tap);
            EXPECT_FALSE(g.active("PauseButton"));
            EXPECT_FALSE(g.active("Level_Complete_panel"));
            // The pause panel as its button would open it, and one of its ways out.
            engine::SceneObject* panel = g.find("PausePanel");
            panel->set_active(true);
            g.gameplay().pasuepanel();
            ASSERT_TRUE(panel->find_child(way.button)->get<engine::Button>()->press());
            ASSERT_TRUE(g.run("until scene " + std::to_string(way.scene) + " timeout 4\nframes 1"));
            g.seconds(3.5);
            EXPECT_EQ(g.scene(), way.scene);
            EXPECT_EQ(g.engine().clock().time_scale, 1);
            EXPECT_FALSE(g.engine().audio().paused);
            if (way.scene == 4) {
                EXPECT_FALSE(g.active("Level_Complete_panel"));
                EXPECT_TRUE(g.active("PauseButton"));
            }
            if (way.scene == 3) {
                // The next level plays at full speed: a block glides to its cell.
                ASSERT_TRUE(g.run("click select_Level 3\nuntil scene 4 timeout 1\nframes 1"));
                const std::string start = g.board();
                auto next = Puzzle::FindSolutionBFS(GameController::GameBoard);
                ASSERT_TRUE(next);
                const std::string slides = PuzzleGame::slides_clearing_the_exit(*next);
                ASSERT_TRUE(g.run(slides.substr(0, slides.find('\n'))));
                EXPECT_NE(g.board(), start);
                EXPECT_EQ(GameController::TotalMove, 1);
            }
        }
    }
}

TEST(Results, SoundSwitchTwiceRestoresTheSetting) {
    struct Case {
        float stored, after_one, after_two;
    };
    for (const Case& c : {Case{1, 0, 1}, Case{0, 1, 0}, Case{0.5f, 0, 1}}) {
        SCOPED_TRACE("sound " + std::to_string(c.stored));
        PuzzleGame g;
        g.prefs().set_float("sound", c.stored);
        ASSERT_TRUE(g.play_level(1));
        EXPECT_EQ(g.engine().audio().volume, c.stored != 0 ? 1 : 0);
        ASSERT_TRUE(g.run("click pasuepanel\nclick Sound"));
        EXPECT_EQ(g.prefs().get_float("sound"), c.after_one);
        EXPECT_EQ(g.engine().audio().volume, c.after_one);
        EXPECT_EQ(g.active("soundOFfbtn"), c.after_one != 0);
        EXPECT_EQ(g.active("soundOnbtn"), c.after_one == 0);
        ASSERT_TRUE(g.run("click Sound"));
        EXPECT_EQ(g.prefs().get_float("sound"), c.after_two);
        EXPECT_EQ(g.engine().audio().volume, c.after_two);
        EXPECT_EQ(g.active("soundOFfbtn"), c.after_two != 0);
        EXPECT_EQ(g.active("soundOnbtn"), c.after_two == 0);
    }
}

TEST(HintByVideo, WithoutTheAdsFlagTheHintWaitsForTheReward) {
    PuzzleGame g(engine::AdsMode::Manual);
    ASSERT_TRUE(g.play_level(1));
    ASSERT_TRUE(
        g.run("click watchvideo\nexpect ad rewarded 3\nframes 10\nexpect flag HintMode false"));
    ASSERT_TRUE(g.run("reward\nuntil flag HintMode true timeout 1"));
    EXPECT_TRUE(g.block(1).isthiscurrHintObj);
    // In hint mode the button is not offered: a video then would give nothing.
    ASSERT_TRUE(g.run("frames 1\nexpect inactive hint"));
    const std::size_t asked = g.ad_requests().size();
    g.gameplay().watchvideo();
    EXPECT_EQ(g.ad_requests().size(), asked);
}

TEST(HintByVideo, WithTheAdsFlagTheHintComesAtOnce) {
    PuzzleGame g(engine::AdsMode::Manual);
    g.prefs().set_int("ads", 1);
    ASSERT_TRUE(g.play_level(1));
    ASSERT_TRUE(g.run("click watchvideo\nuntil flag HintMode true timeout 0.2"));
    for (const auto& r : g.ad_requests()) EXPECT_NE(r, "rewarded 3");
}

TEST(HintByVideo, ARewardWithNoPlaySceneGivesNothing) {
    PuzzleGame g(engine::AdsMode::Manual);
    ASSERT_TRUE(g.play_level(1));
    // Asked for in the play scene, earned after going back to the level select.
    ASSERT_TRUE(
        g.run("click watchvideo\nclick pasuepanel\nclick back\nuntil scene 3 timeout 1\n"
              "reward\nframes 5\nexpect flag HintMode false"));
    EXPECT_FALSE(GameController::Instance);
    ASSERT_TRUE(
        g.run("click select_Level 1\nuntil scene 4 timeout 1\nframes 5\n"
              "expect flag HintMode false"));
    EXPECT_EQ(GameController::TotalMove, 0);
}

}  // namespace
