// The walking player, the walkers that find their own way, and getting into a vehicle.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/core/engine.h"
#include "platform/physics/colliders.h"
#include "platform/ui/ui.h"
#include "platform/walker/character.h"
#include "platform/walker/nav_agent.h"
#include "platform/walker/nav_graph.h"
#include "platform/walker/path_follow.h"
#include "platform/walker/third_person_camera.h"
#include "support/test_engine.h"

using namespace engine;

namespace {

struct Walkers : ::testing::Test {
    testing_support::TestEngine e;
    Scene* scene = nullptr;
    std::function<void(Scene&)> extra;

    void start() {
        e.start([this](Scene& s) {
            scene = &s;
            if (extra) extra(s);
        });
    }
    Character& walker(Vec3 at, float yaw = 0) {
        auto& o = scene->create("Driver");
        o.set_position(at);
        o.set_euler({0, yaw, 0});
        return o.add<Character>();
    }
};

TEST_F(Walkers, KeysWalkForwardAndTurn) {
    start();
    Character& c = walker({0, 0, 0});
    e->input().queue_key("up", true);
    e.seconds(2);
    Vec3 p = c.object().position();
    EXPECT_NEAR(p.x, 0, 1e-3f);
    EXPECT_GT(p.z, 2 * c.walk_speed - 1);  // at walking pace after a short start
    EXPECT_LT(p.z, 2 * c.walk_speed + 0.01f);
    e->input().queue_key("up", false);
    e->input().queue_key("d", true);
    e.seconds(0.5);
    e->input().queue_key("d", false);
    e.seconds(0.5);
    float z = c.object().position().z;
    // Turned right on the spot (a positive heading) and came to a stop.
    EXPECT_NEAR(heading_of(c.object().rotation()), 0.5f * c.turn_speed * 3.14159f / 180, 0.05f);
    e.seconds(1);
    EXPECT_NEAR(c.object().position().z, z, 1e-4f);
}

TEST_F(Walkers, AWallStopsTheWalkerAndItSlidesAlongIt) {
    extra = [](Scene& s) {
        auto& ground = s.create("Ground");
        ground.set_position({0, -0.5f, 0});
        ground.add<BoxCollider>().set_size({100, 1, 100});
        auto& wall = s.create("Wall");
        wall.set_position({0, 1.5f, 5});
        wall.add<BoxCollider>().set_size({10, 3, 1});  // its near face at z = 4.5
        auto& gate = s.create("Gate");
        gate.set_position({20, 1.5f, 5});
        auto& t = gate.add<BoxCollider>();
        t.set_size({10, 3, 1});
        t.set_trigger(true);  // walked through
    };
    start();
    Character& c = walker({0, 0, 0});
    Character& other = walker({20, 0, 0});
    e->input().queue_key("up", true);
    e.seconds(4);
    float z = c.object().position().z;
    EXPECT_LT(z, 4.5f - c.shape.radius + 0.01f);
    EXPECT_GT(z, 4.5f - c.shape.radius - 0.1f);
    EXPECT_GT(other.object().position().z, 8);  // the trigger let the other one through
    // Turned half right, it slides along the wall instead of sticking.
    c.object().set_euler({0, 45, 0});
    e.seconds(1);
    EXPECT_GT(c.object().position().x, 1);
    EXPECT_LT(c.object().position().z, 4.5f - c.shape.radius + 0.01f);
}

TEST_F(Walkers, AgentWalksAroundAWallToItsDestination) {
    extra = [](Scene& s) { s.system<NavSurface>().add_obstacle({-6, 4, 6, 5}); };
    start();
    auto& o = scene->create("student");
    auto& agent = o.add<NavAgent>();
    ASSERT_TRUE(agent.set_destination({0, 0, 10}));
    EXPECT_GT(agent.corners().size(), 1u);  // not through the wall
    float straight = agent.remaining_distance();
    EXPECT_GT(straight, 10.5f);
    for (int i = 0; i < 60 * 20 && !agent.arrived(); ++i) {
        e.frames(1);
        Vec3 p = o.position();
        ASSERT_FALSE(p.x > -6 && p.x < 6 && p.z > 4 && p.z < 5) << "in the wall at " << p.z;
    }
    EXPECT_TRUE(agent.arrived());
    EXPECT_LT(ground_distance(o.position(), {0, 0, 10}), agent.stopping_distance + 0.01f);
}

TEST_F(Walkers, AgentOnThePlayerWalksThroughItsInputs) {
    extra = [](Scene& s) { s.system<NavSurface>().add_obstacle({2, -1, 3, 1}); };
    start();
    Character& c = walker({0, 0, 0}, 90);  // facing +x, the block ahead
    auto& agent = c.object().add<NavAgent>();
    ASSERT_TRUE(agent.set_destination({6, 0, 0}));
    e.seconds(10);
    EXPECT_TRUE(agent.arrived());
    EXPECT_LT(ground_distance(c.object().position(), {6, 0, 0}), 0.3f);
    EXPECT_EQ(c.input(), WalkInput{});  // let go on arrival
}

TEST_F(Walkers, UnreachableDestinationLeavesTheAgentStanding) {
    extra = [](Scene& s) {
        auto& nav = s.system<NavSurface>();
        for (Footprint f : {Footprint{-5, -5, 5, -4}, Footprint{-5, 4, 5, 5},
                            Footprint{-5, -5, -4, 5}, Footprint{4, -5, 5, 5}})
            nav.add_obstacle(f);
    };
    start();
    auto& o = scene->create("shut in");
    auto& agent = o.add<NavAgent>();
    EXPECT_FALSE(agent.set_destination({20, 0, 0}));
    e.seconds(1);
    EXPECT_EQ(o.position(), (Vec3{0, 0, 0}));
}

TEST_F(Walkers, GetsIntoTheBusAndOutBesideItsDoor) {
    start();
    auto& bus = scene->create("bus");
    bus.set_position({10, 0, 0});
    auto& entry = bus.add<VehicleEntry>();
    int entered = 0, left = 0;
    entry.on_enter = [&](Character&) { ++entered; };
    entry.on_exit = [&](Character&) { ++left; };
    Character& c = walker({0, 0, 0});
    EXPECT_EQ(c.vehicle_in_reach(), nullptr);
    c.object().set_position(entry.door_position() + Vec3{0.5f, 0, 0});
    EXPECT_EQ(c.vehicle_in_reach(), &entry);

    // As the game puts a player in: current and target vehicle, the in-vehicle mark, get in.
    c.current_vehicle = Ref<VehicleEntry>(&entry);
    c.target_vehicle = Ref<VehicleEntry>(&entry);
    c.in_vehicle = true;
    c.get_in();
    EXPECT_TRUE(c.seated());
    EXPECT_FALSE(c.object().active_in_hierarchy());
    EXPECT_EQ(entry.driver(), &c);
    EXPECT_EQ(entered, 1);
    c.get_in();  // already in: nothing more
    EXPECT_EQ(entered, 1);

    // The walker rides along; getting out puts it down at the door where the bus now is.
    bus.set_position({30, 0, 5});
    e.frames(2);
    c.get_out();
    EXPECT_FALSE(c.in_vehicle);
    EXPECT_TRUE(c.object().active_in_hierarchy());
    EXPECT_EQ(c.object().parent(), nullptr);
    EXPECT_LT(ground_distance(c.object().position(), entry.door_position()), 1e-3f);
    EXPECT_EQ(entry.driver(), nullptr);
    EXPECT_EQ(left, 1);
    c.get_out();
    EXPECT_EQ(left, 1);
}

TEST_F(Walkers, ThirdPersonCameraFollowsFromBehindLookingAtTheHead) {
    start();
    Character& c = walker({0, 0, 0}, 90);
    auto& cam_obj = scene->create("TPSCamera");
    auto& cam = cam_obj.add<ThirdPersonCamera>();
    cam.target = Ref<SceneObject>(&c.object());
    e.frames(1);
    Vec3 p = cam_obj.position();
    EXPECT_NEAR(p.x, -cam.distance, 1e-3f);  // behind a walker facing +x
    EXPECT_NEAR(p.y, cam.height, 1e-3f);
    Vec3 look = cam_obj.rotation() * Vec3{0, 0, 1};
    EXPECT_GT(look.x, 0.9f);
    EXPECT_LT(look.y, 0);  // down at the head
    e->input().queue_key("w", true);
    e.seconds(3);
    Vec3 q = cam_obj.position();
    Vec3 w = c.object().position();
    EXPECT_NEAR(w.x - q.x, cam.distance, 1.0f);  // keeps up, a little behind while moving
}

// The on-screen joystick under fingers and the mouse: the first finger that goes down on the pad
// holds it (whichever finger that is) until it lifts; a finger that only slides onto it, or goes
// down on it while another holds it, takes nothing; UI over it (a panel's dim) takes the finger.
TEST(WalkerJoystick, TheFirstFingerDownOnThePadHoldsItUntilItLifts) {
    using T = PointerEvent::Type;
    // Headless the screen is the reference canvas. The pad: 200 px across, centred at (200, 500);
    // its top and bottom points lean 0.9 of the way.
    constexpr Vec2 kTop{200, 410}, kBottom{200, 590}, kCentre{200, 500}, kAway{900, 300};
    struct Event {
        T type;
        std::int64_t id;  // 0: the mouse
        Vec2 at;
        bool pointer = false;  // the first finger: the front-end sends it as the pointer too
    };
    using Frame = std::vector<Event>;
    const struct {
        const char* name;
        std::vector<Frame> frames;
        float forward;  // the walk input at the end
        bool dim = false;
    } cases[] = {
        {"the first finger, sent as the pointer too", {{{T::Down, 1, kTop, true}}}, 0.9f},
        {"a second finger while the first holds something else",
         {{{T::Down, 1, kAway, true}}, {{T::Down, 2, kTop}}},
         0.9f},
        {"a finger dragged off the pad keeps it, leaning that way",
         {{{T::Down, 2, kCentre}}, {{T::Move, 2, {200, 100}}}},
         1},
        {"another finger on a held pad takes nothing",
         {{{T::Down, 1, kTop, true}}, {{T::Down, 2, kBottom}}},
         0.9f},
        {"the holder lifts: let go, though another finger is on the pad",
         {{{T::Down, 1, kAway, true}},
          {{T::Down, 2, kTop}},
          {{T::Down, 3, kBottom}},
          {{T::Up, 2, kTop}}},
         0},
        {"a finger that slides onto the pad takes nothing",
         {{{T::Down, 2, kAway}}, {{T::Move, 2, kTop}}},
         0},
        {"lifted and down again on the pad within one frame: held by the new touch",
         {{{T::Down, 2, kTop}}, {{T::Up, 2, kTop}, {T::Down, 2, kBottom}}},
         -0.9f},
        {"lifted and down again elsewhere within one frame: let go",
         {{{T::Down, 2, kTop}}, {{T::Up, 2, kTop}, {T::Down, 2, kAway}}},
         0},
        {"the mouse, with no finger down", {{{T::Down, 0, kTop}}}, 0.9f},
        {"a finger under a panel's dim", {{{T::Down, 2, kTop}}}, 0, true},
        {"the mouse under a panel's dim", {{{T::Down, 0, kTop}}}, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TestEngine e;
        Character* walker = nullptr;
        e.start([&](Scene& s) {
            walker = &s.create("Driver").add<Character>();
            walker->keyboard = false;
            auto& canvas = s.create("TPS_Canvas");
            canvas.add<Canvas>();
            auto& pad = s.create("TPSControl", &canvas);
            auto& rect = pad.add<UiRect>();
            rect.anchor = {0, 0};
            rect.offset = kCentre;
            rect.size = {200, 200};
            pad.add<Image>();
            pad.add<Joystick>().character = Ref<Character>(walker);
            auto& panel = s.create("PausePanel");
            panel.add<Canvas>().sort_order = 10;
            auto& dim = s.create("Dim", &panel);
            dim.add<UiRect>().stretch = true;
            dim.add<Image>();
            panel.set_active(c.dim);
        });
        for (const Frame& frame : c.frames) {
            for (const Event& ev : frame) {
                if (ev.id != 0) e->input().queue_touch(ev.type, ev.id, ev.at, ev.pointer);
                if (ev.id == 0 || ev.pointer) e->input().queue_pointer(ev.type, ev.at);
            }
            e.frames(1);
        }
        EXPECT_NEAR(walker->input().forward, c.forward, 0.05f);
        EXPECT_NEAR(walker->input().turn, 0, 0.05f);
    }
}

}  // namespace
