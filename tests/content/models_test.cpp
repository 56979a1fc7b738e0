// The low-poly models: every builder makes a look of drawn parts and no colliders, and the parts
// that should move do: wheels roll and steer with the bus, doors follow the door animation,
// coins and car-wash brushes turn, lamps light at night.
#include "content/models/models.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "content/bus_fleet.h"
#include "content/models/motion.h"
#include "platform/core/animator.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/physics/colliders.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_world.h"
#include "platform/vehicle/vehicle.h"
#include "support/test_engine.h"

namespace {

using engine::SceneObject;
using engine::Vec3;
namespace models = content::models;

// Builds content models in a small test engine, runs some frames and inspects the resulting object
// tree. Each test fills the scene inside the start callback and keeps pointers to what was built,
// so those pointers hold only while that engine lives. Helpers walk the tree depth first: one
// finds a part by object name, the others count renderers, look for colliders and join world
// bounds. Part names such as "Body" or "SteerFL" are therefore a contract between the builders and
// these tests. The motion tests change an input (vehicle drive, animator bool, sun intensity),
// step time and compare rotations or light states before and after.
SceneObject* find_part(SceneObject& root, const std::string& name) {
    if (root.name == name) return &root;
    for (auto* c : root.children())
        if (auto* found = find_part(*c, name)) return found;
    return nullptr;
}

// Counts objects that carry a renderer, the root included; an object adds at most one.
int count_renderers(SceneObject& root) {
    int n = root.get<engine::MeshRenderer>() ? 1 : 0;
    for (auto* c : root.children()) n += count_renderers(*c);
    return n;
}

// Stops at the first collider found, on the root itself or on a descendant at any depth.
bool has_collider(SceneObject& root) {
    if (root.get<engine::Collider>()) return true;
    for (auto* c : root.children())
        if (has_collider(*c)) return true;
    return false;
}

// The union of the parts' world bounds.
engine::Bounds extent(SceneObject& root) {
    // The box starts inside out so that the first part's bounds replace both corners. A tree with
    // no renderers leaves it that way, and its hugely negative size then fails the minimum size
    // checks.
    engine::Bounds b{{1e9f, 1e9f, 1e9f}, {-1e9f, -1e9f, -1e9f}};
    // A std::function rather than auto, because the lambda has to call itself by name for the
    // children.
    std::function<void(SceneObject&)> walk = [&](SceneObject& o) {
        if (auto* r = o.get<engine::MeshRenderer>()) {
            engine::Bounds p = r->world_bounds();
            b.min = {std::min(b.min.x, p.min.x), std::min(b.min.y, p.min.y),
                     std::min(b.min.z, p.min.z)};
            b.max = {std::max(b.max.x, p.max.x), std::max(b.max.y, p.max.y),
                     std::max(b.max.z, p.max.z)};
        }
        for (auto* c : o.children()) walk(*c);
    };
    walk(root);
    return b;
}

// One builder with the smallest and largest extent allowed on each axis. The ranges leave room for
// trim and restyling while still catching a wrong scale or swapped axes.
struct Case {
    const char* name;
    std::function<SceneObject&(engine::Scene&)> build;
    Vec3 min_size, max_size;  // of the drawn extent
};

// Adding a builder means adding a row here. The row's lambda fixes the builder's arguments, and
// its size range has to match them.
TEST(Models, EachBuilderMakesADrawnLookOfAFittingSizeWithNoColliders) {
    const std::vector<Case> cases = {
        {"child",
         [](engine::Scene& s) -> SceneObject& { return models::child(s, nullptr, 3); },
         {0.4f, 1.0f, 0.2f},
         {0.8f, 1.6f, 0.6f}},
        {"building",
         [](engine::Scene& s) -> SceneObject& {
             // The requested size is also the lower limit: a 10 x 20 x 8 building may grow to 12 x
             // 23 x 10 through added parts, but may not come out smaller.
             return models::building(s, nullptr, {10, 20, 8}, 2);
         },
         {10, 20, 8},
         {12, 23, 10}},
        {"tree",
         [](engine::Scene& s) -> SceneObject& { return models::tree(s, nullptr, 6, 0); },
         {2, 5, 2},
         {6, 7, 6}},
        {"fir",
         [](engine::Scene& s) -> SceneObject& { return models::tree(s, nullptr, 8, 1); },
         {2, 6, 2},
         {6, 9, 6}},
        {"cone",
         [](engine::Scene& s) -> SceneObject& { return models::cone(s, nullptr); },
         {0.3f, 0.6f, 0.3f},
         {0.5f, 0.9f, 0.5f}},
        {"coin",
         [](engine::Scene& s) -> SceneObject& { return models::coin(s, nullptr); },
         {0.9f, 0.9f, 0.05f},
         {1.1f, 1.6f, 1.1f}},
        {"car",
         [](engine::Scene& s) -> SceneObject& { return models::traffic_car(s, nullptr, 4); },
         {1.6f, 1.3f, 4},
         {2.3f, 1.8f, 4.6f}},
        {"street light",
         [](engine::Scene& s) -> SceneObject& { return models::street_light(s, nullptr); },
         {0.3f, 5.5f, 1.5f},
         {1, 6.5f, 2.5f}},
        {"ferry",
         [](engine::Scene& s) -> SceneObject& { return models::ferry(s, nullptr); },
         {9, 9, 30},
         {11, 12, 38}},
        {"fire station",
         [](engine::Scene& s) -> SceneObject& { return models::fire_station(s, nullptr); },
         {24, 14, 14},
         {26, 16, 24}},
        {"car wash",
         [](engine::Scene& s) -> SceneObject& { return models::car_wash(s, nullptr); },
         {6, 5, 9},
         {7.5f, 7, 10}},
        {"road",
         [](engine::Scene& s) -> SceneObject& { return models::road(s, nullptr, 50, 8, 2); },
         {13, 0.1f, 50},
         {14, 0.3f, 51}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new engine for each row, so that no model shares a scene with the one before it.
        testing_support::TestEngine game;
        SceneObject* made = nullptr;
        game.start([&](engine::Scene& s) { made = &c.build(s); });
        game.frames(2);
        ASSERT_NE(made, nullptr);
        // Two renderers at the least, so a single plain box does not pass as a model.
        EXPECT_GE(count_renderers(*made), 2);
        EXPECT_FALSE(has_collider(*made));
        engine::Bounds b = extent(*made);
        Vec3 size = b.size();
        EXPECT_GE(size.x, c.min_size.x);
        EXPECT_GE(size.y, c.min_size.y);
        EXPECT_GE(size.z, c.min_size.z);
        EXPECT_LE(size.x, c.max_size.x);
        EXPECT_LE(size.y, c.max_size.y);
        EXPECT_LE(size.z, c.max_size.z);
        // Converted to std::string to compare the characters; comparing two const char pointers
        // would compare addresses.
        if (std::string(c.name) != "ferry") {  // its hull is under water
            EXPECT_GE(b.min.y, -0.1f) << "stands on the ground";
        }
    }
}

// Compares each look with the body size in the fleet table, so a change to a bus's tuning has to
// be followed by its model.
TEST(Models, TheFourBusesDifferInPaintAndShapeAndFitTheirBodies) {
    testing_support::TestEngine game;
    std::vector<SceneObject*> looks;
    game.start([&](engine::Scene& s) {
        for (int k = 0; k < content::kFleetSize; ++k) {
            auto& bus = content::build_bus(s, k);
            // Looks are pushed in fleet order, so the index in this vector is also the fleet index
            // used below.
            looks.push_back(&models::bus(s, &bus, k));
        }
    });
    game.frames(1);
    for (int k = 0; k < content::kFleetSize; ++k) {
        SCOPED_TRACE(k);
        SceneObject& look = *looks[static_cast<std::size_t>(k)];
        const Vec3 body = content::bus_fleet()[static_cast<std::size_t>(k)].tuning.body_size;
        Vec3 size = extent(look).size();
        // The tolerance works both ways: with a 10 m body, a look between 9.4 m and 10.6 m long
        // would pass.
        EXPECT_NEAR(size.z, body.z, 0.6f);
        EXPECT_NEAR(size.y, body.y + 0.35f, 0.6f);  // with the wheels below the box
        auto* paint = find_part(look, "Body")->get<engine::MeshRenderer>()->material.get();
        // Compares only with earlier buses, so each pair is checked once: k = 3 is held against 0,
        // 1 and 2, and k = 0 against none. Both the material object and its colour have to differ,
        // since two separate materials could still share a colour.
        for (int j = 0; j < k; ++j) {
            auto* other = find_part(*looks[static_cast<std::size_t>(j)], "Body")
                              ->get<engine::MeshRenderer>()
                              ->material.get();
            EXPECT_NE(paint, other) << "each bus its own paint";
            EXPECT_NE(paint->color, other->color);
        }
        for (const char* part : {"WheelFL", "WheelRR", "SteerFL", "DoorHingeFront", "Headlight"})
            EXPECT_NE(find_part(look, part), nullptr) << part;
    }
    EXPECT_NE(find_part(*looks[3], "WindowsUpper"), nullptr) << "the double decker";
    EXPECT_NE(find_part(*looks[0], "Bonnet"), nullptr) << "the school bus";
}

// Drives a real vehicle on a physical ground and checks that the drawn wheels follow it.
TEST(Models, BusWheelsRollWithTheBusAndTheFrontOnesSteer) {
    testing_support::TestEngine game;
    SceneObject* bus = nullptr;
    SceneObject* look = nullptr;
    game.start([&](engine::Scene& s) {
        auto& ground = s.create("Ground");
        ground.add<engine::BoxCollider>().set_size({400, 1, 400});
        // The box is 1 m thick and centred at -0.5, which puts its upper face at y = 0.
        ground.set_position({0, -0.5f, 0});
        bus = &content::build_bus(s, 1, "Bus");
        bus->set_position({0, 2.2f, 0});
        bus->set_active(true);
        look = &models::bus(s, bus, 1);
    });
    // Lets the bus drop from 2.2 m and settle first, so that the roll reading taken next is a
    // resting baseline.
    game.seconds(2);
    auto& turner = *look->get<models::WheelTurner>();
    const float rolled_at_rest = turner.rolled_degrees();
    auto& vehicle = *bus->get<engine::Vehicle>();
    vehicle.drive(engine::DriveSource::Keyboard, {1, 0, 1, false});
    game.seconds(2);
    EXPECT_GT(vehicle.forward_speed_kmh(), 5);
    EXPECT_NE(turner.rolled_degrees(), rolled_at_rest);
    EXPECT_GT(turner.steer_degrees(), 5) << "right lock turns the wheels right";
    SceneObject* steer = find_part(*look, "SteerFL");
    Vec3 wheel_heading = steer->rotation() * Vec3{0, 0, 1};
    Vec3 bus_heading = bus->rotation() * Vec3{0, 0, 1};
    // For a bus heading +z and a wheel turned towards +x, the cross product's y is the sine of the
    // angle between them, positive to the right. The limit of 0.05 asks for about 3 degrees.
    EXPECT_GT(engine::cross(bus_heading, wheel_heading).y, 0.05f) << "front wheel points right";
    SceneObject* rear = find_part(*look, "WheelRL");
    Vec3 rear_axle = rear->rotation() * Vec3{1, 0, 0};
    // Rolling turns a wheel about its own x axis and leaves that axis where it was, so the check
    // holds at any roll angle. Steering would swing the axle away: the dot product falls below
    // 0.99 at about 8 degrees.
    EXPECT_NEAR(engine::dot(rear_axle, bus->rotation() * Vec3{1, 0, 0}), 1, 0.01f)
        << "rear wheels do not steer";
}

// Opens and closes the door through the animator bool alone; the test never touches the swing
// component except to read it.
TEST(Models, BusDoorOpensWithTheOpendorBoolAndCloses) {
    testing_support::TestEngine game;
    engine::Animator* animator = nullptr;
    SceneObject* look = nullptr;
    game.start([&](engine::Scene& s) {
        auto& bus = content::build_bus(s, 2, "Bus");
        // The door's animator lives on a child of the bus, as the gameplay scene builds it.
        animator = &s.create("Door", &bus).add<engine::Animator>();
        look = &models::bus(s, &bus, 2);
        bus.set_active(true);
    });
    game.frames(2);
    auto& doors = *look->get<models::DoorSwing>();
    SceneObject* leaf = find_part(*look, "DoorHingeFront");
    // The leaf's own -z direction in world space, kept as the reference for the swing.
    Vec3 closed = leaf->rotation() * Vec3{0, 0, -1};
    animator->set_bool("opendor", true);
    game.seconds(1);
    EXPECT_FLOAT_EQ(doors.openness(), 1);
    Vec3 open = leaf->rotation() * Vec3{0, 0, -1};
    // A dot product under 0.2 means the leaf turned by more than about 78 degrees. That alone
    // would also accept a swing into the bus, hence the sign check on x that follows.
    EXPECT_LT(engine::dot(open, closed), 0.2f) << "the leaf swung out";
    EXPECT_GT(open.x, 0.5f) << "outwards, on the door's side";
    animator->set_bool("opendor", false);
    game.seconds(1);
    EXPECT_FLOAT_EQ(doors.openness(), 0);
}

// The sun is a plain light in the same scene, and changing its intensity is all the test does to
// make night and day.
TEST(Models, CoinAndCarWashBrushesTurnLampsLightOnlyAtNight) {
    testing_support::TestEngine game;
    SceneObject *coin = nullptr, *wash = nullptr, *lamp = nullptr;
    engine::Light* sun = nullptr;
    game.start([&](engine::Scene& s) {
        sun = &s.create("Sun").add<engine::Light>();
        coin = &models::coin(s, nullptr);
        wash = &models::car_wash(s, nullptr);
        lamp = &models::street_light(s, nullptr);
    });
    game.frames(1);
    SceneObject* spin = find_part(*coin, "Spin");
    SceneObject* brush = find_part(*wash, "BrushLeft");
    // Local rotations, copied before time moves on, so only the part's own turning is measured.
    engine::Quat a = spin->local_rotation(), b = brush->local_rotation();
    game.seconds(0.5);
    // Needs over 30 degrees in half a second. The angle between two rotations cannot exceed 180,
    // so a speed close to a whole turn in that time would read as almost none and fail.
    EXPECT_GT(engine::angle_between(a, spin->local_rotation()), 30);
    EXPECT_GT(engine::angle_between(b, brush->local_rotation()), 30);

    auto* light = find_part(*lamp, "Lamp")->get<engine::Light>();
    EXPECT_FALSE(light->enabled()) << "off by day";
    sun->intensity = 0.15f;
    game.frames(1);
    EXPECT_TRUE(light->enabled()) << "on at night";
    EXPECT_GT(find_part(*lamp, "Glass")->get<engine::MeshRenderer>()->material->emission().r, 0.5f);
    // Brings the day back to show that the lamp follows the sun in both directions and does not
    // stay on once lit.
    sun->intensity = 1;
    game.frames(1);
    EXPECT_FALSE(light->enabled());
}

}  // namespace
