// A new board of a hard band takes a while to make. The player who does not want to wait gives
// up on it with the loading screen's Cancel, or the back key, and is back at the level select
// with everything there working.
#include "platform/ui/ui.h"
#include "puzzle/MadeBoards.h"
#include "puzzle_game.h"

namespace {

using engine::PointerEvent;

// Frames as the windowed game runs them: they do not wait for the board maker's thread.
void live_frames(PuzzleGame& g, int n) {
    for (int i = 0; i < n; ++i) g.engine().frame(1.0 / 60);
}

engine::SceneObject* shown(PuzzleGame& g, const std::string& path) {
    engine::SceneObject* o = g.engine().scene().find_path(path);
    return o && o->active_in_hierarchy() ? o : nullptr;
}

// A finger's tap where the button is drawn.
void tap(PuzzleGame& g, const std::string& path) {
    engine::SceneObject* o = shown(g, path);
    ASSERT_NE(o, nullptr) << path << " is not shown";
    const engine::Vec2 at =
        g.engine().screen().canvas_to_screen(o->get<engine::UiRect>()->canvas_rect().center());
    g.engine().input().queue_pointer(PointerEvent::Type::Down, at);
    live_frames(g, 1);
    g.engine().input().queue_pointer(PointerEvent::Type::Up, at);
    live_frames(g, 1);
}

void back_key(PuzzleGame& g) {
    g.engine().input().queue_key("escape", true);
    live_frames(g, 1);
    g.engine().input().queue_key("escape", false);
    live_frames(g, 1);
}

struct GiveUp {
    const char* how;
    void (*act)(PuzzleGame&);
};

class MakingABoard : public testing::TestWithParam<GiveUp> {};

TEST_P(MakingABoard, IsGivenUpAndTheLevelSelectWorksAgain) {
    PuzzleGame g;
    g.open_level_select();
    g.seconds(5.1);  // the opening cover has lifted
    ASSERT_EQ(shown(g, "LoadingCanvas/loadingscreen"), nullptr);

    tap(g, "Canvas/More expert");
    ASSERT_NE(shown(g, "LoadingCanvas/loadingscreen/MakingText"), nullptr)
        << "the expert board was there at once: nothing to give up";
    ASSERT_NE(shown(g, "LoadingCanvas/loadingscreen/CancelMaking"), nullptr);

    GetParam().act(g);
    EXPECT_EQ(shown(g, "LoadingCanvas/loadingscreen"), nullptr) << GetParam().how;
    live_frames(g, 30);
    EXPECT_EQ(g.scene(), 3) << "a board given up on never opens";
    EXPECT_FALSE(MadeBoards::playing);

    // The level select answers again: a level opens as before.
    tap(g, "LevelPanel/Level 1");
    live_frames(g, 2);
    EXPECT_EQ(g.scene(), 4);
    EXPECT_FALSE(MadeBoards::playing);
}

INSTANTIATE_TEST_SUITE_P(Player, MakingABoard,
                         testing::Values(GiveUp{"Cancel",
                                                [](PuzzleGame& g) {
                                                    tap(g,
                                                        "LoadingCanvas/loadingscreen/"
                                                        "CancelMaking");
                                                }},
                                         GiveUp{"the back key", back_key}),
                         [](const testing::TestParamInfo<GiveUp>& p) {
                             return std::string(p.param.how[0] == 'C' ? "Cancel" : "BackKey");
                         });

// Closing the game while a board is being made ends it at once: the board nobody will play is
// not made to the end first (a hard one can take minutes).
TEST(MakingABoard, ClosingTheGameMeanwhileDoesNotWaitForTheBoard) {
    PuzzleGame g;
    g.open_level_select();
    g.seconds(5.1);
    tap(g, "Canvas/More expert");
    ASSERT_NE(shown(g, "LoadingCanvas/loadingscreen/MakingText"), nullptr);
    // The game ends here, with the board still being made; the test ends only if the shutdown
    // does not wait for it.
}

}  // namespace
