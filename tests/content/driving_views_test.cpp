// The driving views a player picks with V (chase, cab, high) and the horn, in career level 1 run
// headless through the player's own inputs: where each view puts the camera on the bus, the choice
// kept in the store, a stop's view taking the camera and giving the chosen view back, and the
// horn sounding while held, with the children at a stop turning to look at the bus.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/autoplay.h"
#include "content/models/motion.h"
#include "missions/GameManager.h"
#include "missions/passengerMove.h"
#include "platform/core/audio.h"
#include "platform/core/engine.h"
#include "platform/core/input.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/ui.h"
#include "platform/vehicle/vehicle.h"
#include "platform/vehicle/vehicle_camera.h"
#include "support/mission_start.h"

namespace {

using engine::Vec3;
using View = engine::VehicleCamera::View;

class DrivingViews : public ::testing::Test {
  protected:
    void SetUp() override { start(); }
    // Career level 1 from its intro, on a fresh store with the view and the bus given.
    void start(int stored_view = -1, int truck = -1) {
        game_ = testing_support::game_on_mission({}, [&](engine::Engine& game) {
            if (stored_view >= 0) game.prefs().set_int("CameraView", stored_view);
            if (truck >= 0) game.prefs().set_int("Truck", truck);
        });
        player_ = std::make_unique<content::AutoPlayer>(*game_);
    }
    GameManager& gm() { return *GameManager::Instance; }
    engine::SceneObject& bus() { return *gm().current_bus_object(); }
    engine::VehicleCamera& chase() { return *gm().vehicleCamera; }
    void frames(double seconds) {
        for (int f = static_cast<int>(seconds * 60); f > 0; --f) game_->frame(1.0 / 60);
    }
    void press_key(const char* key) {
        game_->input().queue_key(key, true);
        game_->frame(1.0 / 60);
        game_->input().queue_key(key, false);
        game_->frame(1.0 / 60);
    }
    bool play_until(const std::function<bool()>& done, double seconds) {
        return testing_support::play_until(*game_, *player_, done, seconds);
    }
    // The camera that draws the world, and where it stands and looks in the bus's own frame.
    const engine::Camera& drawing() { return *engine::main_camera(game_->scene()); }
    Vec3 in_bus(Vec3 world_point) {
        return bus().rotation().inverse() * (world_point - bus().position());
    }
    Vec3 camera_at() { return in_bus(drawing().object().position()); }
    Vec3 bus_direction(Vec3 world) { return bus().rotation().inverse() * world; }
    Vec3 camera_looks() { return bus_direction(drawing().object().rotation() * Vec3{0, 0, 1}); }
    content::models::CabView& cab() {
        return *bus().find_child("BusLook")->get<content::models::CabView>();
    }
    bool shell_shown() {
        auto* body = bus().find_child("BusLook")->find_child("Body");
        return body->get<engine::MeshRenderer>()->enabled();
    }

    std::unique_ptr<engine::Engine> game_;
    std::unique_ptr<content::AutoPlayer> player_;
};

// Every bus of the garage: the school bus's bonnet, the coach's raked glass, the double decker.
TEST_F(DrivingViews, EachViewStandsWhereItShouldOnEveryBus) {
    for (int truck = 0; truck < 4; ++truck) {
        SCOPED_TRACE("bus " + std::to_string(truck));
        start(-1, truck);
        gm().StartGame();
        frames(1);
        const Vec3 body = bus().get<engine::Vehicle>()->tuning.body_size;
        struct Case {
            View view;
            const char* pref;  // as stored after the presses of V that reach it
            std::function<void(Vec3 at, Vec3 looks)> check;
        };
        const std::vector<Case> cases = {
            {View::Chase, "0",
             [&](Vec3 at, Vec3 looks) {
                 EXPECT_LT(at.z, -body.z / 2 - 3) << "not behind the bus";
                 EXPECT_GT(at.y, body.y / 2) << "not above its roof";
                 EXPECT_GT(looks.z, 0.8f) << "not looking along the bus";
             }},
            {View::Cab, "1",
             [&](Vec3 at, Vec3 looks) {
                 // In the driver's seat: inside the body, near its front, on the left.
                 EXPECT_LT(std::abs(at.x), body.x / 2);
                 EXPECT_LT(at.x, 0) << "not on the driver's side";
                 EXPECT_GT(at.z, body.z / 2 - 3) << "not near the front";
                 EXPECT_LT(at.z, body.z / 2);
                 EXPECT_LT(std::abs(at.y), body.y / 2) << "not inside the body";
                 EXPECT_GT(looks.z, 0.95f) << "not looking ahead";
                 EXPECT_LT(drawing().near_clip, 0.1f) << "the dashboard would be clipped away";
             }},
            {View::High, "2",
             [&](Vec3 at, Vec3 looks) {
                 EXPECT_GT(at.y, 15) << "not high above";
                 EXPECT_LT(at.z, 0) << "not behind";
                 EXPECT_LT(looks.y, -0.7f) << "not looking down";
                 EXPECT_GT(looks.z, 0.2f) << "not looking ahead of the bus";
             }},
        };
        // Round the cycle twice: each view comes back where it was.
        for (int round = 0; round < 2; ++round)
            for (std::size_t i = 0; i < cases.size(); ++i) {
                const Case& c = cases[i];
                if (round > 0 || i > 0) press_key("v");
                frames(0.3);
                SCOPED_TRACE("view " + std::string(c.pref) + " round " + std::to_string(round));
                ASSERT_EQ(chase().view, c.view);
                EXPECT_EQ(&drawing().object(), gm().MainCamera.get());
                EXPECT_EQ(game_->prefs().get_int("CameraView"), std::stoi(c.pref));
                c.check(camera_at(), camera_looks());
                EXPECT_EQ(shell_shown(), c.view != View::Cab) << "the body hides the cab's view";
            }
        press_key("v");
        ASSERT_EQ(chase().view, View::Chase);
        press_key("v");
        ASSERT_EQ(chase().view, View::Cab);
        EXPECT_NEAR(drawing().near_clip, 0.05f, 1e-6) << "the cab's near clip";
        press_key("v");
        press_key("v");
        EXPECT_NEAR(drawing().near_clip, 0.3f, 1e-6) << "the chase view keeps its own near clip";
    }
}

// From the seat the cab's own dashboard and wheel are in the picture, and nothing of the shell.
TEST_F(DrivingViews, TheCabShowsItsDashboardAndWheelInViewOnEveryBus) {
    for (int truck = 0; truck < 4; ++truck) {
        SCOPED_TRACE("bus " + std::to_string(truck));
        start(-1, truck);
        gm().StartGame();
        press_key("v");
        frames(0.3);
        ASSERT_TRUE(cab().inside());
        const engine::Camera& cam = drawing();
        const engine::Screen& screen = game_->screen();
        // Some of each part is on screen, in front of the eye and below the road's horizon.
        for (const char* part : {"Dashboard", "CabWheel/Rim3", "DialL"}) {
            engine::SceneObject* o = game_->scene().find_path(bus().name + "/BusLook/Cab/" + part);
            ASSERT_NE(o, nullptr) << part;
            EXPECT_TRUE(o->active_in_hierarchy()) << part;
            const engine::Bounds b = o->get<engine::MeshRenderer>()->world_bounds();
            bool seen = false;
            for (int corner = 0; corner < 8; ++corner) {
                const Vec3 p = cam.world_to_screen({corner & 1 ? b.max.x : b.min.x,
                                                    corner & 2 ? b.max.y : b.min.y,
                                                    corner & 4 ? b.max.z : b.min.z});
                seen |= p.z > cam.near_clip && p.x > 0 && p.x < static_cast<float>(screen.width) &&
                        p.y > static_cast<float>(screen.height) * 0.5f &&
                        p.y < static_cast<float>(screen.height);
            }
            EXPECT_TRUE(seen) << part << " out of view";
        }
        // The road ahead: a point on it 20 m in front of the bus is in the upper half of the lower
        // screen, over the dashboard, and no part of the bus's shell is drawn.
        const Vec3 road = bus().position() + bus().rotation() * Vec3{0, -1.5f, 20};
        const Vec3 r = cam.world_to_screen(road);
        EXPECT_GT(r.z, 0);
        EXPECT_GT(r.y, static_cast<float>(screen.height) * 0.4f);
        EXPECT_LT(r.y, static_cast<float>(screen.height) * 0.75f);
        for (const auto& mr : cab().shell) EXPECT_FALSE(mr && mr->enabled()) << mr->object().name;
    }
}

// The mirror comes with the cab at medium and high quality only.
TEST_F(DrivingViews, TheCabsMirrorFollowsTheQuality) {
    gm().StartGame();
    press_key("v");
    frames(0.2);
    auto mirror_shown = [&] {
        auto* m = game_->scene().find_including_inactive("RearMirror");
        return m && m->active_in_hierarchy();
    };
    const struct {
        int quality;
        bool mirror;
    } cases[] = {{0, false}, {2, true}, {4, true}, {0, false}};
    for (const auto& c : cases) {
        game_->device().set_quality_level(c.quality);
        frames(0.1);
        EXPECT_EQ(mirror_shown(), c.mirror) << "quality " << c.quality;
    }
    game_->device().set_quality_level(2);
    frames(0.1);
    const auto* mirror = game_->scene().find("RearMirror")->get<engine::Camera>();
    EXPECT_TRUE(mirror->overlay);
    EXPECT_EQ(&drawing().object(), gm().MainCamera.get()) << "the mirror took the main view";
    EXPECT_LT(bus_direction(mirror->object().rotation() * Vec3{0, 0, 1}).z, -0.95f)
        << "the mirror does not look back";
    press_key("v");  // the high view
    EXPECT_FALSE(mirror_shown());
}

// A stored choice comes back at the next level's start, after its intro; the intro, a stop's
// view and the door's boarding take the camera and give the chosen view back.
TEST_F(DrivingViews, AStopTakesTheCameraAndGivesTheChosenViewBack) {
    start(1);
    EXPECT_EQ(chase().view, View::Cab);
    EXPECT_NE(&drawing().object(), gm().MainCamera.get()) << "the intro lost its camera";
    EXPECT_TRUE(shell_shown()) << "the intro sees the bus without its body";
    gm().StartGame();
    frames(0.2);
    EXPECT_EQ(&drawing().object(), gm().MainCamera.get());
    EXPECT_TRUE(cab().inside());
    ASSERT_TRUE(play_until([&] { return gm().openDoorPanel->active_in_hierarchy(); }, 120))
        << "the bus never reached the first stop";
    game_->frame(1.0 / 60);
    EXPECT_EQ(&drawing().object(), gm().SecCamera.get()) << "the stop's view did not take it";
    EXPECT_TRUE(shell_shown()) << "the stop's view sees the bus without its body";
    EXPECT_FALSE(cab().inside());
    EXPECT_FALSE(game_->scene().find_including_inactive("CameraViewButton")->active_in_hierarchy());
    ASSERT_TRUE(play_until([&] { return gm().opened; }, 10));
    ASSERT_TRUE(play_until([&] { return !gm().opened; }, 30));
    frames(0.2);
    EXPECT_EQ(&drawing().object(), gm().MainCamera.get());
    EXPECT_EQ(chase().view, View::Cab);
    EXPECT_TRUE(cab().inside()) << "the cab view did not come back";
    EXPECT_GT(camera_at().z, 0) << "the camera is not in the cab";
    EXPECT_TRUE(game_->scene().find("CameraViewButton")->active_in_hierarchy());
}

// A stored value out of range, or of another type, starts in the chase view.
TEST_F(DrivingViews, ABadStoredViewIsTheChaseView) {
    for (int bad : {3, -1, 1000}) {
        start(bad);
        EXPECT_EQ(chase().view, View::Chase) << bad;
    }
    game_ = testing_support::game_on_mission(
        {}, [](engine::Engine& game) { game.prefs().set_string("CameraView", "cab"); });
    EXPECT_EQ(gm().vehicleCamera->view, View::Chase);
}

// The VIEW button does what V does.
TEST_F(DrivingViews, TheViewButtonCyclesToo) {
    gm().StartGame();
    frames(0.2);
    auto* button = game_->scene().find("CameraViewButton");
    ASSERT_NE(button, nullptr);
    const engine::Rect r = button->get<engine::UiRect>()->canvas_rect();
    const engine::Vec2 at = game_->screen().canvas_to_screen(r.center());
    for (View expected : {View::Cab, View::High, View::Chase}) {
        game_->input().queue_pointer(engine::PointerEvent::Type::Down, at);
        game_->frame(1.0 / 60);
        game_->input().queue_pointer(engine::PointerEvent::Type::Up, at);
        game_->frame(1.0 / 60);
        EXPECT_EQ(chase().view, expected);
    }
}

class Horn : public DrivingViews {
  protected:
    engine::AudioSource& sound() {
        return *game_->scene().find_including_inactive("BusHorn")->get<engine::AudioSource>();
    }
    std::vector<passengerMove*> waiting() {
        std::vector<passengerMove*> out;
        for (passengerMove* p : game_->scene().all<passengerMove>())
            if (p->object().active_in_hierarchy() && !p->gameStart) out.push_back(p);
        return out;
    }
    float distance(const engine::SceneObject& o) {
        const Vec3 d = o.position() - bus().position();
        return std::hypot(d.x, d.z);
    }
    // Degrees between where the child faces and the way to the bus.
    float off_the_bus(const engine::SceneObject& o) {
        const Vec3 ahead = o.rotation() * Vec3{0, 0, 1};
        const Vec3 d = bus().position() - o.position();
        return std::abs(engine::signed_degrees(
            (std::atan2(d.x, d.z) - std::atan2(ahead.x, ahead.z)) * 57.29578f));
    }
};

TEST_F(Horn, SoundsWhileTheKeyOrTheButtonIsHeld) {
    gm().StartGame();
    frames(0.3);
    EXPECT_FALSE(sound().is_playing());
    game_->input().queue_key("h", true);
    frames(0.5);
    EXPECT_TRUE(sound().is_playing()) << "no horn while H is held";
    EXPECT_TRUE(sound().loop);
    EXPECT_EQ(sound().plays(), 1u) << "started once for one press";
    game_->input().queue_key("h", false);
    frames(0.1);
    EXPECT_FALSE(sound().is_playing()) << "the horn goes on after H is let go";

    // A finger on the HORN button.
    auto* button = game_->scene().find("HornButton");
    ASSERT_NE(button, nullptr);
    const engine::Vec2 at =
        game_->screen().canvas_to_screen(button->get<engine::UiRect>()->canvas_rect().center());
    game_->input().queue_touch(engine::PointerEvent::Type::Down, 7, at, true);
    frames(0.3);
    EXPECT_TRUE(sound().is_playing()) << "no horn while the button is held";
    game_->input().queue_touch(engine::PointerEvent::Type::Up, 7, at, true);
    frames(0.1);
    EXPECT_FALSE(sound().is_playing());
}

TEST_F(Horn, ChildrenWaitingNearTheBusTurnToLookAtIt) {
    gm().StartGame();
    frames(0.5);
    auto honk = [&] {
        game_->input().queue_key("h", true);
        frames(0.3);
        game_->input().queue_key("h", false);
        frames(1.5);
    };
    // At the start every stop is far off: nobody hears it.
    std::vector<std::pair<engine::SceneObject*, engine::Quat>> far;
    for (passengerMove* p : waiting()) far.emplace_back(&p->object(), p->object().rotation());
    ASSERT_FALSE(far.empty());
    for (auto& [child, was] : far) ASSERT_GT(distance(*child), 40) << child->name;
    honk();
    for (auto& [child, was] : far) {
        const engine::Quat now = child->rotation();
        EXPECT_NEAR(std::abs(now.w * was.w + now.x * was.x + now.y * was.y + now.z * was.z), 1,
                    1e-4)
            << child->name << " turned though out of earshot";
    }

    // Drive on until a waiting child is in earshot.
    ASSERT_TRUE(play_until(
        [&] {
            for (passengerMove* p : waiting())
                if (distance(p->object()) < 25) return true;
            return false;
        },
        120))
        << "the bus never came near a stop";
    std::vector<engine::SceneObject*> near;
    for (passengerMove* p : waiting())
        if (distance(p->object()) < 25) near.push_back(&p->object());
    bool someone_looked_away = false;
    for (engine::SceneObject* child : near) someone_looked_away |= off_the_bus(*child) > 20;
    EXPECT_TRUE(someone_looked_away) << "they all faced the bus already: nothing to show";
    honk();
    for (engine::SceneObject* child : near) EXPECT_LT(off_the_bus(*child), 8) << child->name;
}

}  // namespace
