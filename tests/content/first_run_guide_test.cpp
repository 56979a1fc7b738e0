// Where the first-run guide's hints stand: never over the way (the arrow, its distance, the
// minimap) and never over a button, whatever the window's shape; under a panel that takes the
// screen, none shows.
#include "content/gameplay/first_run_guide.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/scene_table.h"
#include "missions/GameManager.h"
#include "platform/core/engine.h"
#include "platform/core/services.h"
#include "platform/store/memory_preference_store.h"
#include "platform/ui/ui.h"
#include "shell/MainMeny.h"
#include "shell/scene_index.h"

namespace {

// The comparisons are strict, so rectangles that only share an edge do not overlap: with a at x 0,
// width 10, and b at x 10, the test 10 < 0 + 10 fails and the answer is false.
bool overlap(engine::Rect a, engine::Rect b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// The object must carry a UiRect, as the result of get is used unchecked. overlap compares these
// rectangles directly, so both have to be in the same canvas space.
engine::Rect rect_of(const engine::SceneObject& o) {
    return o.get<engine::UiRect>()->canvas_rect();
}

class FirstRunGuideTest : public ::testing::Test {
  protected:
    // Each call replaces the whole engine, so one test can run several windows in turn; pointers
    // taken from the scene before the call must not be used after it. The keys in seen are stored
    // before the scene starts, so the guide finds those hints already recorded.
    void start(int width, int height, const std::vector<std::string>& seen = {}) {
        game_ = std::make_unique<engine::Engine>(
            std::make_unique<engine::MemoryPreferenceStore>(),
            engine::headless_services(engine::AdsMode::None, 4096));
        for (const std::string& key : seen) game_->prefs().set_int(key, 1);
        game_->screen().follows_orientation = false;
        game_->screen().width = width;
        game_->screen().height = height;
        content::install(*game_);
        // These flags are static and outlive the engine, so both are set on each start, lest a
        // mode left by an earlier test choose the mission.
        MainMeny::career = true;
        MainMeny::Parking = false;
        game_->start(scene_index::Gameplay);
        frames(1);
    }
    void frames(int n) {
        for (; n > 0; --n) game_->frame(1.0 / 60);
    }
    GameManager& gm() { return *GameManager::Instance; }
    engine::SceneObject* hint() { return game_->scene().find_path("FirstRunGuide/GuideHint"); }
    // A hint object that does not exist counts as not shown, just like an inactive one.
    bool hint_shown() { return hint() && hint()->active_in_hierarchy(); }

    // The hint, when shown, covers no part of the way and no button on screen.
    void expect_clear_of_the_way_and_the_buttons(const std::string& moment) {
        SCOPED_TRACE(moment);
        // A failed ASSERT leaves only this helper, not the test that called it; it also keeps the
        // null hint from being dereferenced below.
        ASSERT_TRUE(hint_shown());
        const engine::Rect h = rect_of(*hint());
        for (const char* way : {"HUD/arrow/Glyph", "HUD/arrow/Distance", "HUD/Minimap"}) {
            engine::SceneObject* o = game_->scene().find_path(way);
            ASSERT_NE(o, nullptr) << way;
            EXPECT_FALSE(overlap(h, rect_of(*o))) << way << " is covered";
        }
        for (engine::Button* b : game_->scene().all<engine::Button>()) {
            // Buttons of closed panels are still in the scene but take no room on screen, so only
            // active ones count.
            if (!b->object().active_in_hierarchy()) continue;
            EXPECT_FALSE(overlap(h, rect_of(b->object()))) << b->object().name << " is covered";
        }
    }

    std::unique_ptr<engine::Engine> game_;
};

struct Window {
    int width, height;
};
// Three shapes in four sizes: 16:9 twice, at 1280x720 and 1920x1080, then the squarer 4:3 and the
// wide 20:9.
constexpr Window kWindows[] = {{1280, 720}, {1920, 1080}, {1024, 768}, {2400, 1080}};

TEST_F(FirstRunGuideTest, AHintLeavesTheWayAndEveryButtonInSight) {
    for (Window w : kWindows) {
        SCOPED_TRACE(std::to_string(w.width) + "x" + std::to_string(w.height));
        start(w.width, w.height);
        EXPECT_FALSE(hint_shown()) << "over the mission's card";
        gm().StartGame();
        frames(2);
        expect_clear_of_the_way_and_the_buttons("the bus standing at the start");
        // Its place is the same for every hint: the door's is over the door button's panel.
        start(w.width, w.height, {"GuideDrive", "GuideStopBox"});
        // With the first two hints already seen, starting the mission shows nothing; the door's
        // hint waits until its panel opens.
        gm().StartGame();
        frames(2);
        EXPECT_FALSE(hint_shown());
        gm().OpenDoorPickPanel();
        frames(2);
        expect_clear_of_the_way_and_the_buttons("at the stop");
    }
}

// The pause comes first because it can be undone, which shows the hint returning; the failure is
// left for last.
TEST_F(FirstRunGuideTest, APanelOverTheDrivingPutsTheHintOutOfSight) {
    start(1280, 720);
    gm().StartGame();
    frames(2);
    ASSERT_TRUE(hint_shown());
    gm().PausePress();
    frames(1);
    EXPECT_FALSE(hint_shown()) << "under the pause";
    gm().ResumePress();
    frames(1);
    EXPECT_TRUE(hint_shown()) << "its moment is still on after the pause";
    gm().PreFail("Time is over");
    frames(1);
    EXPECT_FALSE(hint_shown()) << "over an outcome";
}

TEST_F(FirstRunGuideTest, OnlyTheFirstLevelsOfEachModeHaveHints) {
    using Hint = content::gameplay::FirstRunGuide::Hint;
    struct Case {
        bool parking, career;
        int level;
        std::vector<Hint> hints;
    };
    // Levels count from 0. The levels beside a hinted one are listed with no hints, such as
    // parking 5 and 7 around 6, to pin the exact level. The lists are compared in order, so a
    // reordered sequence fails too.
    const Case cases[] = {
        {false, true, 0, {Hint::Drive, Hint::StopBox, Hint::OpenDoor, Hint::FollowArrow}},
        {false, true, 1, {}},
        {true, false, 0, {Hint::Drive, Hint::StopBox}},
        {true, false, 5, {}},
        {true, false, 6, {Hint::BackIn}},
        {true, false, 7, {}},
        {false, false, 0, {}},  // free drive
    };
    for (const Case& c : cases)
        EXPECT_EQ(content::gameplay::FirstRunGuide::hints_of(c.parking, c.career, c.level), c.hints)
            << (c.parking  ? "parking "
                : c.career ? "career "
                           : "free ")
            << c.level;
}

}  // namespace
