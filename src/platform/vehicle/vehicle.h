#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/scene_object.h"
#include "platform/vehicle/drive_input.h"
#include "platform/vehicle/vehicle_dynamics.h"
#include "platform/vehicle/vehicle_tuning.h"

namespace engine {

class RigidBody;

// A pose on the ground: where a reset puts the bus.
struct GroundPose {
    Vec3 position;
    Quat rotation;
};

// The bus as a scene component. Its object carries a RigidBody (the chassis, made of the box
// colliders below it); this component turns it into a ray-cast vehicle while the body is
// dynamic. Every way of driving feeds `drive`; the applied input follows at pedal speed.
//
// Frozen (the body made kinematic) the bus is no vehicle: it reports speed 0, and its drive
// requests wait until it is released.
class Vehicle : public Component {
  public:
    using registered_as = Vehicle;  // scene.registry<Vehicle>(): the engine note follows one
    VehicleTuning tuning;

    // Latest request of one source (keyboard, on-screen controls, autopilot); it holds until the
    // source sends another.
    void drive(DriveSource source, const DriveInput& input) { ramp_.set(source, input); }
    const DriveInput& requested(DriveSource source) const { return ramp_.source(source); }
    const DriveInput& applied_input() const { return ramp_.applied(); }

    // km/h along the bus's heading, as the rules read it: its size, 0 while frozen.
    float speed_kmh() const;
    float forward_speed_kmh() const;  // negative while reversing
    Gear gear() const;
    int gear_number() const;
    bool frozen() const;

    // The pose the bus is drawn at, for cameras to aim at: its body's drawn pose, between the
    // last two fixed steps.
    Vec3 render_position() const;
    Quat render_rotation() const;

    // Back on its wheels, still, on the road nearby: `road_pose_near` (set by whoever knows the
    // roads) picks the spot; without it the bus stands up where it is, heading kept.
    std::function<std::optional<GroundPose>(Vec3)> road_pose_near;
    void reset();

    VehicleDynamics* dynamics() { return dynamics_.get(); }

  protected:
    void on_enable() override;
    void on_disable() override;
    void fixed_update() override;

  private:
    RigidBody* body() const;
    void build();
    std::optional<Vec3> ground_below(Vec3 from) const;

    std::unique_ptr<VehicleDynamics> dynamics_;
    DriveInputRamp ramp_;
};

}  // namespace engine
