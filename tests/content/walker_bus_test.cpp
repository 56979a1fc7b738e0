// The walking player meeting a bus of the fleet that stands parked on its wheels.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "content/bus_fleet.h"
#include "platform/physics/colliders.h"
#include "platform/physics/rigid_body.h"
#include "platform/walker/character.h"
#include "platform/walker/nav_graph.h"
#include "platform/walker/path_follow.h"
#include "support/bus_on_ground.h"
#include "support/test_engine.h"

namespace {

using engine::Vec3;

// A walker built as the game builds the player on foot: a kinematic capsule body, so that
// traffic, triggers and rays see it.
engine::Character& player_on_foot(engine::Scene& s, Vec3 at, float yaw_degrees) {
    auto& o = s.create("Driver");
    o.set_position(at);
    o.set_euler({0, yaw_degrees, 0});
    auto& walker = o.add<engine::Character>();
    auto& capsule = o.add<engine::CapsuleCollider>();
    capsule.set_radius(walker.shape.radius);
    capsule.set_height(walker.shape.height);
    capsule.set_center({0, walker.shape.height / 2, 0});
    o.add<engine::RigidBody>().set_kinematic(true);
    return walker;
}

// Walking on into a parked bus, head-on at a corner or along a side, for half a minute: the
// walker stops at the bus or slides along it, and the bus (10 t and more) stays where it stands.
TEST(WalkerAndBus, WalkingIntoAParkedBusNeverShovesIt) {
    struct Case {
        const char* what;
        int bus;
        Vec3 from;  // the walker's start, in the bus's frame (the bus faces +z, its rear at -z)
        float yaw;  // the walker's heading, degrees from +z towards +x
    };
    const auto& fleet = content::bus_fleet();
    const Case cases[] = {
        {"at the rear right corner, from behind and to the side", 0, {4, 0, -9}, -30},
        {"at the rear right corner, diagonally", 1, {5, 0, -10}, -45},
        {"at the rear left corner, diagonally", 0, {-5, 0, -10}, 45},
        {"at the front right corner, from ahead", 3, {3, 0, 12}, 200},
        {"square on to the right side", 0, {5, 0, 0}, -90},
        {"square on to the rear", 2, {0.3f, 0, -12}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::TestEngine game;
        engine::SceneObject* bus = nullptr;
        engine::Character* walker = nullptr;
        game.start([&](engine::Scene& s) {
            bus = &testing_support::bus_on_flat_ground(s, c.bus);
            walker = &player_on_foot(s, c.from, c.yaw);
        });
        walker->keyboard = false;
        game.seconds(3);  // the bus settles on its springs
        const Vec3 parked = bus->position();
        const float heading = engine::heading_of(bus->rotation());
        walker->set_input(engine::WalkSource::Autopilot, {1, 0});
        float moved = 0;
        for (int i = 0; i < 60 * 30; ++i) {
            game.frames(1);
            moved = std::max(moved, engine::ground_distance(bus->position(), parked));
        }
        EXPECT_LT(moved, 0.02f) << "bus " << c.bus << " (" << fleet[c.bus].name << ")";
        EXPECT_LT(std::abs(engine::heading_of(bus->rotation()) - heading), 0.002f);
        // The walker is outside the bus's box, not through it.
        Vec3 local = bus->inverse_transform_point(walker->object().position());
        const Vec3 half = fleet[c.bus].tuning.body_size * 0.5f;
        EXPECT_TRUE(std::abs(local.x) > half.x || std::abs(local.z) > half.z)
            << local.x << ", " << local.z;
    }
}

}  // namespace
