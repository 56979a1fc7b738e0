#pragma once

#include <BulletDynamics/Dynamics/btDynamicsWorld.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <memory>
#include <vector>

#include "platform/vehicle/drive_input.h"
#include "platform/vehicle/vehicle_tuning.h"

namespace engine {

// Wheel rays that see solid ground only: neither the bus's own body nor trigger volumes (a
// checkpoint over the road must not make the wheels lose the road).
class SolidGroundRaycaster : public btVehicleRaycaster {
  public:
    SolidGroundRaycaster(btDynamicsWorld& world, const btCollisionObject& self)
        : world_(&world), self_(&self) {}
    void* castRay(const btVector3& from, const btVector3& to,
                  btVehicleRaycasterResult& result) override;

  private:
    btDynamicsWorld* world_;
    const btCollisionObject* self_;
};

// The library's ray-cast vehicle with our own tyre friction. The stock friction has three faults
// that show in play:
//  - at rest the bus shakes back and forth: each wheel's rolling impulse is sized to stop the
//    whole body by itself, and all wheels apply it at once, so the body overshoots every step;
//  - on a slight slope the bus creeps sideways: the side impulse cancels only part of the side
//    velocity, and none of the pull that gravity adds before the next step;
//  - from standstill the bus can leap to speed in one step: the drive impulse is only held to the
//    tyre's grip when some side impulse happens to be present, so an unloaded or barely loaded
//    wheel passes the whole engine force.
// Here the wheel impulses are solved together (each wheel sees the velocity the others leave),
// against the velocity the body will have once gravity acts, and drive, braking and side grip
// share one friction circle per wheel, always.
class SteadyRaycastVehicle : public btRaycastVehicle {
  public:
    using btRaycastVehicle::btRaycastVehicle;

    void updateFriction(btScalar dt) override;

    // Per wheel: engine force (m_engineForce) and brake force (m_brake) are in newtons here;
    // rolling resistance is a share of the wheel's load.
    float rolling_resistance = 0.012f;
    int solver_iterations = 8;

  private:
    struct Contact {
        int wheel;
        btVector3 forward, side, arm, side_arm;
        btScalar grip, drive, brake, forward_mass, side_mass;
        btScalar braking = 0, sideways = 0;
    };
    std::vector<Contact> contacts_;
};

// Which way the gearbox drives, as the dashboard shows it.
enum class Gear { Neutral, Forward, Reverse };

// A bus on the ray-cast vehicle: turns the driver's applied input into engine force, brakes and
// steering each fixed step. Brake and reverse share the pedal: it brakes while the bus rolls
// forward, and reverses once the bus has stood for `reverse_hold` seconds with the pedal down.
class VehicleDynamics {
  public:
    // The vehicle adds itself to `world` as an action. `center_of_mass` is where the chassis
    // body's frame sits in the bus's own frame (the box centre is the bus's origin).
    VehicleDynamics(btDynamicsWorld& world, btRigidBody& chassis, const VehicleTuning& tuning,
                    const btVector3& center_of_mass = btVector3(0, 0, 0));
    ~VehicleDynamics();
    VehicleDynamics(const VehicleDynamics&) = delete;
    VehicleDynamics& operator=(const VehicleDynamics&) = delete;

    // Before each physics step: engine, brakes, steering and air drag for `input`.
    void step(const DriveInput& input, float dt);

    // Speed along the bus's heading, km/h: positive forward, negative backward.
    float forward_speed_kmh() const;
    float speed_kmh() const;  // its size
    Gear gear() const { return gear_; }
    // 1 to 5 while driving forward (an automatic box's gear by speed), else 0.
    int gear_number() const;
    float steering_degrees() const { return steering_; }
    // The front wheels' angle at full lock at the present speed (it narrows as speed grows).
    float full_lock_degrees() const;

    // Puts the bus at `pose`, still, with the suspension at rest and the pedals forgotten.
    void place(const btTransform& pose);
    // Forgets motion and pedal state (the body may be frozen meanwhile).
    void halt();

    // A frozen bus (a kinematic body) is no vehicle: it leaves the world's actions meanwhile.
    void set_active(bool active);
    bool active() const { return active_; }

    const VehicleTuning& tuning() const { return tuning_; }
    SteadyRaycastVehicle& raycast_vehicle() { return *vehicle_; }
    btRigidBody& chassis() { return *chassis_; }

    static constexpr float reverse_hold = 0.1f;  // seconds standing on the pedal before reversing
    static constexpr float standing_kmh = 1.0f;  // slower counts as standing

  private:
    void apply_wheels(float engine, float brake, bool handbrake);

    btDynamicsWorld* world_;
    btRigidBody* chassis_;
    VehicleTuning tuning_;
    std::unique_ptr<SolidGroundRaycaster> raycaster_;
    std::unique_ptr<SteadyRaycastVehicle> vehicle_;
    Gear gear_ = Gear::Neutral;
    float pedal_held_ = 0;  // seconds the brake pedal has been down while standing
    float steering_ = 0;
    float last_dt_ = 0;
    bool active_ = true;
};

// A box chassis for `tuning` (used where no scene supplies one, e.g. in tests and benches).
struct ChassisParts {
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btRigidBody> body;
};
ChassisParts make_chassis(const VehicleTuning& tuning, const btTransform& pose);

}  // namespace engine
