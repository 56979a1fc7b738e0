// How the play screen presents the rules: pop-ups that keep the screen beneath out of reach, a
// Reset that never inherits a pause, block colours that hold through resets and keep neighbours
// apart, the hint taken down once the car has left, and the level select's padlocks.
#include "platform/core/audio.h"
#include "platform/render/sprite.h"
#include "platform/ui/ui.h"
#include "puzzle/block_faces.h"
#include "puzzle_game.h"

namespace {

bool out_of_view(const engine::SceneObject& o) {
    return o.position().x > 400;
}

// The solution from the board as it stands, as slides, then the tap on the car; true when the
// level-complete panel follows.
bool car_leaves(PuzzleGame& g) {
    auto solution = Puzzle::FindSolutionBFS(GameController::GameBoard);
    if (!solution) return false;
    return g.run(PuzzleGame::slides_clearing_the_exit(*solution) +
                 "frames 2\nexpect active Glow\ntapon Player\nwait 3.05\n"
                 "expect active Level_Complete_panel");
}

// Level 3 was found stuck after Pause, Hint and Reset pressed beneath the pause panel: Reset
// reloaded the level with the clock still stopped, so no fixed step ran, the exit check never saw
// the exit and the car ignored every tap, through any number of further Resets. Each sequence
// here, and its neighbours, must leave a level the car can be driven out of.
TEST(StuckCar, HintResetAndPauseInAnyOrderLeaveALevelThatCanBeWon) {
    struct Case {
        const char* name;
        const char* script;
    };
    const Case cases[] = {
        {"taps beneath the pause panel, then Resume",
         "click pasuepanel\ntapon hint\nframes 3\ntapon restartgmae\nframes 3\n"
         "click Resume\nframes 2"},
        {"Reset while paused",
         "click pasuepanel\nframes 2\ncall restartgmae\nframes 3\nexpect timescale 1"},
        {"Reset twice while paused",
         "click pasuepanel\ncall restartgmae\nframes 3\n"
         "click pasuepanel\ncall restartgmae\nframes 3"},
        {"hint asked, paused, rewarded, resumed",
         "click watchvideo\nclick pasuepanel\nreward\nframes 3\nclick Resume\n"
         "until flag HintMode true timeout 1"},
        {"hint asked, Reset while paused, rewarded in the fresh level",
         "click watchvideo\nclick pasuepanel\ncall restartgmae\nframes 3\nreward\n"
         "until flag HintMode true timeout 1"},
        {"hint shown, then Reset",
         "click watchvideo\nreward\nuntil flag HintMode true timeout 1\n"
         "click restartgmae\nframes 1\nexpect active ResetConfirm\n"
         "click reset_and_lose_hint\nframes 3\nexpect flag HintMode false"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PuzzleGame g(engine::AdsMode::Manual);
        ASSERT_TRUE(g.play_level(2));
        // "call OP" runs the handler itself, as a press that got past the pop-up once would.
        std::string script = c.script;
        for (std::size_t at; (at = script.find("call restartgmae")) != std::string::npos;) {
            ASSERT_TRUE(g.run(script.substr(0, at)));
            g.controller().restartgmae();
            script = script.substr(at + std::string("call restartgmae").size());
        }
        ASSERT_TRUE(g.run(script));
        EXPECT_EQ(g.engine().clock().time_scale, 1);
        EXPECT_FALSE(g.engine().audio().paused);
        EXPECT_TRUE(car_leaves(g));
    }
}

// A pop-up's dim layer takes every tap that is not on its own buttons.
TEST(PopUps, TheScreenBeneathIsOutOfReach) {
    for (bool results : {false, true}) {
        SCOPED_TRACE(results ? "level-complete panel" : "pause panel");
        PuzzleGame g(engine::AdsMode::Manual);
        ASSERT_TRUE(g.play_level(1));
        ASSERT_TRUE(g.run("slide 2 4"));  // a move that Undo could take back
        const std::string board = g.board();
        if (results) {
            // The panel as a win brings it, on the same board.
            g.find("Level_Complete_panel")->set_active(true);
        } else {
            ASSERT_TRUE(g.run("click pasuepanel"));
        }
        const std::size_t ads = g.ad_requests().size();
        for (const char* beneath : {"Undo", "restartgmae", "hint", "PauseButton"}) {
            SCOPED_TRACE(beneath);
            engine::Rect r = g.find(beneath)->get<engine::UiRect>()->canvas_rect();
            EXPECT_EQ(engine::UiRouter::button_at(g.engine(), r.center()), nullptr);
            EXPECT_FALSE(g.find(beneath)->get<engine::Button>()->clickable) << "drawn lit";
            ASSERT_TRUE(g.run(std::string("tapon ") + beneath + "\nframes 3"));
        }
        EXPECT_EQ(g.board(), board);
        EXPECT_EQ(GameController::TotalMove, 1);  // no Undo, no Reset
        EXPECT_EQ(g.ad_requests().size(), ads);   // no video for a hint
        EXPECT_EQ(g.active("PausePanel"), !results);
        // Its own buttons still answer.
        ASSERT_TRUE(g.run(
            results ? "tapon \"PopupCanvas/Level_Complete_panel/Replay\"\nuntil scene 4 timeout 1"
                    : "tapon \"PopupCanvas/PausePanel/Resume\"\nframes 2\n"
                      "expect inactive PausePanel\nexpect clickable Undo\n"
                      "expect clickable restartgmae\nexpect clickable watchvideo\n"
                      "expect clickable pasuepanel"));
    }
}

std::vector<engine::Color> block_colours() {
    std::vector<engine::Color> colours;
    for (const auto& o : GameController::gameObjs)
        colours.push_back(o->get<engine::SpriteRenderer>()->picture.color);
    return colours;
}

bool same_colour(engine::Color a, engine::Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

TEST(BlockColours, EveryCatalogueBoardHasNoColourTwiceAndTheCarsIsItsOwn) {
    for (int level = 0; level < 30; ++level) {
        SCOPED_TRACE("level " + std::to_string(level + 1));
        PuzzleGame g;
        ASSERT_TRUE(g.play_level(level));
        const std::vector<engine::Color> colours = block_colours();
        const engine::Color car = g.controller().PlayerSprite.color;
        for (std::size_t i = 1; i < colours.size(); ++i) {
            EXPECT_FALSE(same_colour(colours[i], car)) << "block " << i << " in the car's colour";
            for (std::size_t j = 1; j < i; ++j)
                EXPECT_FALSE(same_colour(colours[i], colours[j]))
                    << "blocks " << i << " and " << j << " share a colour";
        }
    }
}

TEST(BlockColours, StayThroughResetAndRestartAndNeverMatchATouchingBlock) {
    for (int level = 0; level < 30; ++level) {
        SCOPED_TRACE("level " + std::to_string(level + 1));
        PuzzleGame g;
        ASSERT_TRUE(g.play_level(level));
        const std::vector<engine::Color> first = block_colours();
        const std::vector<Block>& blocks = GameController::GameBoard.Blocks();
        for (std::size_t i = 1; i < blocks.size(); ++i) {
            const auto& picture =
                GameController::gameObjs[i]->get<engine::SpriteRenderer>()->picture;
            EXPECT_GT(picture.outline_px, 0) << "block " << i << " has no edge";
            for (std::size_t j = 1; j < i; ++j) {
                if (!BlocksTouch(blocks[i], blocks[j])) continue;
                EXPECT_FALSE(same_colour(first[i], first[j]))
                    << "blocks " << i << " and " << j << " touch in one colour";
            }
        }
        if (level % 7 != 3) continue;  // a few levels through the buttons as well
        ASSERT_TRUE(g.run("click restartgmae\nframes 3"));
        const std::vector<engine::Color> after_reset = block_colours();
        ASSERT_TRUE(g.run("click pasuepanel\nclick Restart\nuntil scene 4 timeout 1\nframes 3"));
        const std::vector<engine::Color> after_restart = block_colours();
        ASSERT_EQ(after_reset.size(), first.size());
        ASSERT_EQ(after_restart.size(), first.size());
        for (std::size_t i = 0; i < first.size(); ++i) {
            EXPECT_TRUE(same_colour(after_reset[i], first[i])) << "block " << i << " after Reset";
            EXPECT_TRUE(same_colour(after_restart[i], first[i]))
                << "block " << i << " after Restart";
        }
    }
}

TEST(BlockColours, TouchingIsSharingAnEdge) {
    using O = BlockOrientation::Orientation;
    const Block a(O::Horizontal, 0, 0, 2);
    EXPECT_TRUE(BlocksTouch(a, Block(O::Horizontal, 0, 2, 2)));   // end to end
    EXPECT_TRUE(BlocksTouch(a, Block(O::Vertical, 1, 1, 2)));     // below its second cell
    EXPECT_FALSE(BlocksTouch(a, Block(O::Vertical, 1, 2, 2)));    // only a corner
    EXPECT_FALSE(BlocksTouch(a, Block(O::Horizontal, 0, 3, 2)));  // a cell apart
}

TEST(AfterTheCarHasLeft, TheHintAndTheClearRowMarksAreTakenDown) {
    PuzzleGame g;
    ASSERT_TRUE(g.play_level(0));  // the first level plays guided
    ASSERT_TRUE(
        g.run("until flag HintMode true timeout 1\nexpect active HintNote\nslide 1 0\n"
              "frames 2\nexpect active line"));
    // The last move the hint shows is the car's own, so the arrow now stands on it.
    EXPECT_FALSE(out_of_view(*g.controller().HintArrow));
    ASSERT_TRUE(g.run("tapon Player\nframes 2"));
    EXPECT_TRUE(out_of_view(*g.controller().HintArrow));
    EXPECT_TRUE(out_of_view(*GameController::hintObj));
    ASSERT_TRUE(
        g.run("expect inactive hint\nexpect inactive HintNote\nexpect inactive line\n"
              "wait 1\nexpect inactive line\nexpect inactive Glow"));
}

TEST(LevelSelect, LockedLevelsShowAPadlock) {
    PuzzleGame g;
    g.prefs().set_int("mini_levels", 2);
    g.open_level_select();
    ASSERT_TRUE(
        g.run("expect inactive \"LevelPanel/Level 3/lock\"\n"
              "expect active \"LevelPanel/Level 4/lock/Shackle\"\n"
              "expect active \"LevelPanel/Level 4/lock/Body\"\n"
              "expect active \"LevelPanel/Level 4/lock/Body/Keyhole\""));
    for (engine::Image* image : g.engine().scene().all<engine::Image>())
        EXPECT_EQ(image->picture.glyph.find("\u2716"), std::string::npos)
            << image->object().name << " is marked with a cross";
}

}  // namespace
