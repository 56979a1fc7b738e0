// What a driver reads of the way on screen: the arrow, its distance and the minimap are never
// covered by a notice, whatever the window's shape, nor by the HORN button, which keeps off the
// bus too; the coming turn is named as a driver takes it.
#include "content/guidance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/bus_fleet.h"
#include "content/scene_table.h"
#include "missions/GameManager.h"
#include "platform/core/engine.h"
#include "platform/core/services.h"
#include "platform/render/camera.h"
#include "platform/store/memory_preference_store.h"
#include "platform/ui/ui.h"
#include "platform/vehicle/vehicle.h"
#include "platform/vehicle/vehicle_camera.h"
#include "platform/walker/nav_agent.h"
#include "shell/MainMeny.h"
#include "shell/scene_index.h"
#include "support/mission_start.h"

namespace {

bool overlap(engine::Rect a, engine::Rect b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

engine::Rect rect_of(engine::Scene& scene, const std::string& path) {
    engine::SceneObject* o = scene.find_path(path);
    EXPECT_NE(o, nullptr) << path;
    return o ? o->get<engine::UiRect>()->canvas_rect() : engine::Rect{};
}

struct Window {
    int width, height;
};
// The window shapes a player drags the game to: the reference shape, a larger one of the same
// shape, a squarer one and a very wide one.
constexpr Window kWindows[] = {{1280, 720}, {1920, 1080}, {1024, 768}, {2400, 1080}};

// The first career level's gameplay scene in a window of `w`, driven in the garage's bus `bus`.
std::unique_ptr<engine::Engine> level_in_window(Window w, int bus = 0) {
    return testing_support::game_on_mission({}, [&](engine::Engine& game) {
        game.screen().follows_orientation = false;
        game.screen().width = w.width;
        game.screen().height = w.height;
        game.prefs().set_int("Truck", bus);
    });
}

TEST(Guidance, NoticesLeaveTheArrowItsDistanceAndTheMinimapInSight) {
    for (Window w : kWindows) {
        SCOPED_TRACE(std::to_string(w.width) + "x" + std::to_string(w.height));
        auto owned = level_in_window(w);
        engine::Engine& game = *owned;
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
    auto on_mission = testing_support::game_on_mission({});
    engine::Engine& game = *on_mission;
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

// Where the bus's box stands on the canvas as the camera sees it: the rectangle round its eight
// corners.
engine::Rect bus_on_canvas(engine::Engine& game, const engine::SceneObject& bus) {
    const engine::Camera* cam = engine::main_camera(game.scene());
    EXPECT_NE(cam, nullptr);
    const auto* v = bus.get<engine::Vehicle>();
    if (!cam || !v) return {};
    const engine::Vec3 half = v->tuning.body_size * 0.5f;
    float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
    for (int k = 0; k < 8; ++k) {
        const engine::Vec3 corner{k & 1 ? half.x : -half.x, k & 2 ? half.y : -half.y,
                                  k & 4 ? half.z : -half.z};
        const engine::Vec3 at = cam->world_to_screen(bus.position() + bus.rotation() * corner);
        const engine::Vec2 c = game.screen().screen_to_canvas({at.x, at.y});
        left = std::min(left, c.x);
        right = std::max(right, c.x);
        top = std::min(top, c.y);
        bottom = std::max(bottom, c.y);
    }
    return {left, top, right - left, bottom - top};
}

// The HORN button is on screen all the while the bus is driven: it stands over nothing the driver
// reads or presses, the bus itself included, in the chase view and the high view at every shape.
TEST(Guidance, TheHornButtonCoversNeitherTheBusNorAnythingElseOfTheDriversScreen) {
    for (int fleet_bus = 0; fleet_bus < content::kFleetSize; ++fleet_bus)
        for (Window w : kWindows) {
            SCOPED_TRACE(std::to_string(w.width) + "x" + std::to_string(w.height) + ", bus " +
                         std::to_string(fleet_bus));
            auto owned = level_in_window(w, fleet_bus);
            engine::Engine& game = *owned;
            GameManager* gm = GameManager::Instance.get();
            ASSERT_NE(gm, nullptr);
            auto frames = [&](int n) {
                for (int f = 0; f < n; ++f) game.frame(1.0 / 60);
            };
            // START on the mission card, as Return presses it.
            game.input().queue_key("return", true);
            frames(1);
            game.input().queue_key("return", false);
            frames(90);
            ASSERT_TRUE(gm->gameStart);
            engine::Scene& s = game.scene();
            auto rect_named = [&](const char* name) {
                engine::SceneObject* o = s.find_including_inactive(name);
                EXPECT_NE(o, nullptr) << name;
                return o ? o->get<engine::UiRect>()->canvas_rect() : engine::Rect{};
            };
            engine::SceneObject* horn = s.find("HornButton");
            ASSERT_NE(horn, nullptr);
            ASSERT_TRUE(horn->active_in_hierarchy()) << "no HORN button while driving";
            const engine::Rect at = horn->get<engine::UiRect>()->canvas_rect();
            const engine::Rect shown = game.screen().visible_canvas();
            EXPECT_TRUE(at.x >= shown.x && at.y >= shown.y && at.x + at.w <= shown.x + shown.w &&
                        at.y + at.h <= shown.y + shown.h)
                << "the HORN button runs off the screen";
            for (const char* guide : {"HUD/arrow/Glyph", "HUD/arrow/Distance", "HUD/Minimap"})
                EXPECT_FALSE(overlap(at, rect_of(s, guide))) << "the HORN button is over " << guide;
            for (const char* other :
                 {"SpeedReadout", "SteeringWheel", "LeftButton", "RightButton", "Accelerator",
                  "Brake", "Handbrake", "ResetBus", "inoutBtn", "CameraViewButton", "buttonicon",
                  "steeringicon", "RearMirrorFrame", "PauseButton"})
                EXPECT_FALSE(overlap(at, rect_named(other))) << "the HORN button is over " << other;

            ASSERT_NE(gm->vehicleCamera.get(), nullptr);
            using View = engine::VehicleCamera::View;
            for (View view : {View::Chase, View::High}) {
                SCOPED_TRACE(view == View::Chase ? "chase view" : "high view");
                ASSERT_TRUE(gm->vehicleCamera->showing(view));
                const engine::SceneObject* bus = gm->current_bus_object();
                ASSERT_NE(bus, nullptr);
                EXPECT_FALSE(overlap(at, bus_on_canvas(game, *bus)))
                    << "the HORN button stands over the bus";
                // V twice: past the cab view to the high one.
                for (int press = 0; press < 2; ++press) {
                    game.input().queue_key("v", true);
                    frames(1);
                    game.input().queue_key("v", false);
                    frames(1);
                }
                frames(60);
            }
        }
}

// On foot the arrow leads round the buildings: a player on the first errand on foot who only
// walks on and turns the way the arrow points gets to the bus shop.
TEST(Guidance, OnFootTheArrowLeadsRoundTheBuildingsToTheErrand) {
    auto on_mission = testing_support::game_on_mission({.level = 6});
    engine::Engine& game = *on_mission;
    GameManager* gm = GameManager::Instance.get();
    ASSERT_NE(gm, nullptr);
    gm->StartGame();
    engine::Scene& s = game.scene();
    engine::SceneObject* entry = s.find_path("CareerLevel6/BusShopErrand/Entry");
    ASSERT_NE(entry, nullptr);
    ASSERT_NE(gm->Driver.get(), nullptr);
    game.frame(1.0 / 60);
    ASSERT_TRUE(entry->active_in_hierarchy());
    // Round the corner from the shop: a building stands straight between.
    const engine::NavGrid& ground = s.system<engine::NavSurface>().grid(0.4f);
    const engine::Vec3 shop = entry->position();
    std::optional<engine::Vec3> start;
    for (int step = 0; step < 48 && !start; ++step) {
        const float a = static_cast<float>(step) * 0.1309f;  // 7.5 degrees
        const engine::Vec3 p{shop.x + 30 * std::sin(a), gm->Driver->position().y,
                             shop.z + 30 * std::cos(a)};
        if (ground.walkable(p) && !ground.clear_line(p, shop) &&
            ground.find_path(p, shop).size() > 2)
            start = p;
    }
    ASSERT_TRUE(start.has_value()) << "no place round a corner from the shop";
    gm->Driver->set_position(*start);
    game.frame(1.0 / 60);
    engine::SceneObject* arrow = s.find_path("HUD/arrow");
    ASSERT_NE(arrow, nullptr);
    std::string held;  // the turning key held now
    game.input().queue_key("up", true);
    bool there = false;
    for (int f = 0; f < 60 * 90 && !there; ++f) {
        game.frame(1.0 / 60);
        float points = -arrow->rotation().to_euler().z;
        points = points > 180 ? points - 360 : points < -180 ? points + 360 : points;
        const std::string want = points > 12 ? "right" : points < -12 ? "left" : "";
        if (want != held) {
            if (!held.empty()) game.input().queue_key(held, false);
            if (!want.empty()) game.input().queue_key(want, true);
            held = want;
        }
        there = engine::ground_distance(gm->Driver->position(), entry->position()) < 2.5f;
    }
    EXPECT_TRUE(there) << "the arrow left the driver at " << gm->Driver->position().x << ", "
                       << gm->Driver->position().z;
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
