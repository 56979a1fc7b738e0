// What a driver reads of the way on screen: the arrow, its distance and the minimap are never
// covered by a notice, whatever the window's shape; the coming turn is named as a driver takes it.
#include "content/guidance.h"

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

bool overlap(engine::Rect a, engine::Rect b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

engine::Rect rect_of(engine::Scene& scene, const std::string& path) {
    engine::SceneObject* o = scene.find_path(path);
    EXPECT_NE(o, nullptr) << path;
    return o ? o->get<engine::UiRect>()->canvas_rect() : engine::Rect{};
}

TEST(Guidance, NoticesLeaveTheArrowItsDistanceAndTheMinimapInSight) {
    struct Window {
        int width, height;
    };
    for (Window w :
         {Window{1280, 720}, Window{1920, 1080}, Window{1024, 768}, Window{2400, 1080}}) {
        SCOPED_TRACE(std::to_string(w.width) + "x" + std::to_string(w.height));
        engine::Engine game(std::make_unique<engine::MemoryPreferenceStore>(),
                            engine::headless_services(engine::AdsMode::None, 4096));
        game.screen().follows_orientation = false;
        game.screen().width = w.width;
        game.screen().height = w.height;
        content::install(game);
        MainMeny::career = true;
        MainMeny::Parking = false;
        game.start(scene_index::Gameplay);
        game.frame(1.0 / 60);
        GameManager* gm = GameManager::Instance.get();
        ASSERT_NE(gm, nullptr);
        gm->ShowNotificationPanel(
            "It\u2019s a warning for you! \n Don\u2019t put their lives at risk");
        game.frame(1.0 / 60);
        engine::Scene& s = game.scene();
        const engine::Rect notice = rect_of(s, "notificationPanel/Card");
        for (const char* guide : {"HUD/arrow/Glyph", "HUD/arrow/Distance", "HUD/Minimap"})
            EXPECT_FALSE(overlap(notice, rect_of(s, guide))) << guide << " is covered";
        EXPECT_FALSE(overlap(rect_of(s, "HUD/Minimap"), rect_of(s, "HUD/inoutBtn")));
        // The speed readout is read at a glance too: nothing of the HUD stands over it.
        auto rect_named = [&](const char* name) {
            engine::SceneObject* o = s.find_including_inactive(name);
            EXPECT_NE(o, nullptr) << name;
            return o ? o->get<engine::UiRect>()->canvas_rect() : engine::Rect{};
        };
        const engine::Rect readout = rect_named("SpeedReadout");
        for (const char* other : {"Minimap", "Card", "CameraViewButton", "buttonicon",
                                  "RearMirrorFrame", "LeftButton", "RightButton"})
            EXPECT_FALSE(overlap(readout, rect_named(other)))
                << "the speed readout is under " << other;
    }
}

// Where a player's driving leaves the bus on the first career level, and what the arrow on
// screen then tells them: it points within its range (degrees, right positive, from where the
// bus faces) and its words never name a turn to the other side of where it points.
TEST(Guidance, TheArrowSendsABusOffTheMiddleOfItsRoadOnward) {
    engine::Engine game(std::make_unique<engine::MemoryPreferenceStore>(),
                        engine::headless_services(engine::AdsMode::None, 4096));
    content::install(game);
    MainMeny::career = true;
    MainMeny::Parking = false;
    game.start(scene_index::Gameplay);
    game.frame(1.0 / 60);
    GameManager* gm = GameManager::Instance.get();
    ASSERT_NE(gm, nullptr);
    gm->StartGame();
    game.frame(1.0 / 60);
    engine::Scene& s = game.scene();
    engine::SceneObject* bus = gm->current_bus_object();
    ASSERT_NE(bus, nullptr);
    struct Case {
        const char* where;
        bool past_checkpoint;  // the checkpoint after the first turn driven through: the stop next
        engine::Vec3 at;
        float heading;  // degrees from north (+z) toward east (+x)
        float lo, hi;   // where the arrow may point
    };
    for (const Case& c : {
             // In the kerbside lane, the first turn (left, to the north) far ahead.
             Case{"in the lane, the turn ahead", false, {60, 2, -4}, 90, -20, 10},
             // Cutting that left turn: the arrow goes on round it, not back out to the right.
             Case{"cutting the first turn", false, {93, 2, -1}, 50, -60, 5},
             Case{"turning in early", false, {88, 2, -3}, 60, -60, 5},
             // On the pavement beside the next junction, the stop straight up the road.
             Case{"on the pavement past a junction", true, {111, 2, 104}, 0, -35, 5},
             Case{"on the pavement before a junction", true, {111, 2, 93}, 0, -35, 5},
             Case{"on the wrong side of the road", true, {94, 2, 110}, 0, -5, 35},
             // On the pavement beside the stop's box: the box is ahead on the left.
             Case{"on the pavement by the stop", true, {112, 2, 136}, 0, -60, 0},
             // In the lane with the stop ahead.
             Case{"in the lane, the stop ahead", true, {104, 2, 110}, 0, -10, 10},
         }) {
        SCOPED_TRACE(c.where);
        if (c.past_checkpoint)
            if (engine::SceneObject* cp = s.find_path("CareerLevel0/Route/Checkpoint1"))
                cp->set_active(false);
        bus->set_position(c.at);
        bus->set_euler({0, c.heading, 0});
        game.frame(1.0 / 60);
        game.frame(1.0 / 60);
        engine::SceneObject* arrow = s.find_path("HUD/arrow");
        ASSERT_NE(arrow, nullptr);
        const float shown = -arrow->rotation().to_euler().z;
        float points = shown > 180 ? shown - 360 : shown < -180 ? shown + 360 : shown;
        const std::string words = s.find_path("HUD/arrow/Distance")->get<engine::Text>()->text;
        EXPECT_GE(points, c.lo) << words;
        EXPECT_LE(points, c.hi) << words;
        if (points < -20) {
            EXPECT_EQ(words.rfind("Right", 0), std::string::npos) << points;
        }
        if (points > 20) {
            EXPECT_EQ(words.rfind("Left", 0), std::string::npos) << points;
        }
    }
}

TEST(Guidance, TheComingTurnIsNamedAsTheDriverTakesIt) {
    const engine::Vec3 north{0, 0, 1};
    struct Case {
        engine::Vec3 out;
        content::Turn turn;
    };
    for (const Case& c :
         {Case{{0, 0, 1}, content::Turn::Straight}, Case{{1, 0, 0}, content::Turn::Right},
          Case{{-1, 0, 0}, content::Turn::Left}, Case{{0, 0, -1}, content::Turn::UTurn},
          Case{{1, 0, 4}, content::Turn::Straight}, Case{{-1, 0, -1}, content::Turn::Left}}) {
        SCOPED_TRACE(std::to_string(c.out.x) + "," + std::to_string(c.out.z));
        EXPECT_EQ(content::turn_between(north, c.out), c.turn);
    }
}

}  // namespace
