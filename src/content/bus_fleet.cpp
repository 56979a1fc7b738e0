#include "content/bus_fleet.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/physics/colliders.h"
#include "platform/physics/rigid_body.h"
#include "platform/vehicle/vehicle.h"
#include "platform/vehicle/vehicle_camera.h"
#include "shell/stored_values.h"

namespace content {

namespace {

// A bus is designed in marks of 1 to 5 (speed, seats, grip) that turn into driving numbers one
// way for every bus: each speed mark is 10 km/h of top speed, each grip mark a tenth of tyre
// friction, each seat mark a row of seats (length and weight). The garage's bars are drawn from
// what the bus then measures, not from these marks.
engine::VehicleTuning tuning_for(const char* name, std::array<int, 3> marks, float height) {
    engine::VehicleTuning t;
    t.name = name;
    const int speed = marks[0], seats = marks[1], grip = marks[2];
    t.top_speed = 40.0f + 10.0f * static_cast<float>(speed);
    t.grip = 0.7f + 0.1f * static_cast<float>(grip);
    t.body_size = {2.5f, height, 8.0f + 1.0f * static_cast<float>(seats)};
    t.wheelbase = t.body_size.z * 0.58f;
    t.mass = 7000.0f + 1500.0f * static_cast<float>(seats);
    // Engines sized so every bus pulls about alike off the line; the faster ones keep pulling.
    t.engine_force = t.mass * (2.3f + 0.15f * static_cast<float>(speed));
    t.reverse_force = t.mass * 2.2f;
    t.brake_force = t.mass * 9.0f;
    t.handbrake_force = t.mass * 5.0f;
    t.chase_distance = 9.5f + 0.6f * static_cast<float>(seats);
    t.chase_height = 3.2f + 0.15f * static_cast<float>(seats);
    return t;
}

}  // namespace

// Each bar is 10 km/h of top speed above 40.
int speed_bar(float top_kmh) {
    return std::clamp(static_cast<int>(std::lround((top_kmh - 40.0f) / 10.0f)), 1, 5);
}

// Each bar is 0.06 g more a bus holds round a full-lock circle at speed.
int grip_bar(float circle_g) {
    return std::clamp(static_cast<int>(std::lround((circle_g - 0.42f) / 0.06f)), 1, 5);
}

const std::array<FleetBus, kFleetSize>& bus_fleet() {
    auto bus = [](const char* name, std::array<int, 3> marks, float height, BusHandling measured,
                  BusLivery livery) {
        FleetBus b{name, {}, tuning_for(name, marks, height), measured, livery};
        b.bars = {speed_bar(measured.top_kmh), marks[1], grip_bar(measured.circle_g)};
        return b;
    };
    static const std::array<FleetBus, kFleetSize> fleet = {{
        // Measured by the handling test (tests/content/bus_handling_test.cpp), which fails when
        // a bus no longer drives by its figures.
        // Liveries: school yellow with black trim; city blue; coach green with a gold stripe;
        // red and cream.
        bus("CITY HOPPER", {2, 2, 3}, 2.9f, {3.50, 59.3, 4.32, 0.22, 15.9, 0.20, 13.3, 0.586},
            {0xF5B700, 0x1A1A1A, 0xF7C948}),
        bus("METRO LINER", {3, 3, 4}, 3.0f, {3.30, 69.1, 4.33, 0.23, 15.9, 0.18, 12.35, 0.647},
            {0x2E86DE, 0xF4F4F4, 0xE8EEF5}),
        bus("HIGHLAND COACH", {4, 4, 4}, 3.2f, {3.15, 79.0, 4.33, 0.23, 15.9, 0.18, 12.43, 0.650},
            {0x27AE60, 0xF1C40F, 0xF3EFE0}),
        bus("DOUBLE DECKER", {4, 5, 5}, 4.2f, {3.15, 79.0, 4.32, 0.23, 15.9, 0.20, 12.84, 0.708},
            {0xD9483B, 0xF4F4F4, 0xF3EFE0}),
    }};
    return fleet;
}

engine::SceneObject& build_bus(engine::Scene& s, int index, const char* name) {
    const auto& fleet = bus_fleet();
    const FleetBus& bus = fleet[static_cast<std::size_t>(std::clamp(index, 0, kFleetSize - 1))];
    const engine::VehicleTuning& t = bus.tuning;
    auto& root = s.create(name ? name : bus.name);
    root.set_active(false);
    root.tag = "Player";
    auto& body = root.add<engine::RigidBody>();
    body.set_mass(t.mass);
    // Weight low in the chassis (engine, axles, floor): the bus leans in a turn but stays up.
    body.set_center_of_mass({0, -t.body_size.y * 0.2f, 0});
    auto& shell = s.create("BusBody", &root);
    shell.add<engine::BoxCollider>().set_size(t.body_size);
    root.add<engine::Vehicle>().tuning = t;
    return root;
}

void use_fleet_chase_view(engine::VehicleCamera& camera, int bus_index) {
    const auto& fleet = bus_fleet();
    const auto& t =
        fleet[static_cast<std::size_t>(std::clamp(bus_index, 0, kFleetSize - 1))].tuning;
    camera.chase_distance = t.chase_distance;
    camera.chase_height = t.chase_height;
    camera.before_chase = [](engine::VehicleCamera& c) {
        if (stored_values::bus(engine::Engine::current().prefs()) == 3) {
            c.chase_distance = 13;
            c.chase_height = 4;
        }
    };
}

}  // namespace content
