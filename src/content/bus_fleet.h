#pragma once

#include <array>

#include "content/bus_handling.h"
#include "platform/vehicle/vehicle_tuning.h"

namespace engine {
class Scene;
class SceneObject;
class PreferenceStore;
class VehicleCamera;
}  // namespace engine

namespace content {

constexpr int kFleetSize = 4;

// A bus's paint: the body, the stripe and trim along it, the roof (0xRRGGBB). The garage's
// pictures and the bus in play both take theirs from the fleet, so the bus bought is the bus
// driven.
struct BusLivery {
    unsigned body, trim, roof;
};

// One bus of the garage: its bars (speed, seats, grip: 1 to 5), how it is built and how it
// drives. The speed and grip bars are drawn from its measured handling, so what the garage
// shows is what the bus does.
struct FleetBus {
    const char* name;
    std::array<int, 3> bars;  // speed, seats, grip
    engine::VehicleTuning tuning;
    BusHandling handling;  // as measured
    BusLivery livery;
};

// Bus k of the garage: the same index as "Truck" and the bus-lock record.
const std::array<FleetBus, kFleetSize>& bus_fleet();

// A drivable bus object: rigid body, box body named "BusBody", the vehicle. Inactive until the
// caller activates it.
engine::SceneObject& build_bus(engine::Scene& s, int index, const char* name = nullptr);

// The chase view: each bus's own distance and height; for the bus that stored "Truck" 3 names,
// distance 13 and height 4 at every chase update.
void use_fleet_chase_view(engine::VehicleCamera& camera, int bus_index);

}  // namespace content
