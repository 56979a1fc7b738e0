/*
 * Joins a scene object's rigid body to the wheel physics: fixed steps feed the ramped driver input
 * to the dynamics, and speed and gear are read back from them. The dynamics are dropped on
 * disable, and built on a later fixed step if the body was not ready on enable. Whether the bus is
 * frozen is not stored here but read from the body's kinematic flag.
 */
#include "platform/vehicle/vehicle.h"

#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/physics/physics3d.h"
#include "platform/physics/rigid_body.h"

namespace engine {

namespace {
// Heading in radians: 0 along +Z, a quarter turn along +X. The height part of the forward vector
// is ignored.
float yaw_of(Quat q) {
    Vec3 f = q * Vec3{0, 0, 1};
    return std::atan2(f.x, f.z);
}
}  // namespace

RigidBody* Vehicle::body() const {
    return object().get<RigidBody>();
}

void Vehicle::on_enable() {
    build();
}

void Vehicle::on_disable() {
    dynamics_.reset();
    ramp_.clear();
}

void Vehicle::build() {
    RigidBody* rb = body();
    if (!rb || !rb->bullet_body()) return;
    auto& world = scene().system<PhysicsWorld>();
    Vec3 com = rb->center_of_mass();
    // Wheel positions are laid out from the object's origin; the dynamics subtract the centre of
    // mass to bring them into the Bullet body's frame.
    dynamics_ = std::make_unique<VehicleDynamics>(world.bullet(), *rb->bullet_body(), tuning,
                                                  btVector3(com.x, com.y, com.z));
    dynamics_->set_active(!rb->is_kinematic());
}

bool Vehicle::frozen() const {
    RigidBody* rb = body();
    return !rb || rb->is_kinematic();
}

void Vehicle::fixed_update() {
    if (!dynamics_) build();
    if (!dynamics_) return;
    float dt = static_cast<float>(engine().clock().fixed_delta_time);
    bool is_frozen = frozen();
    dynamics_->set_active(!is_frozen);
    if (is_frozen) return;
    dynamics_->step(ramp_.step(dt), dt);
}

float Vehicle::forward_speed_kmh() const {
    if (!dynamics_ || frozen() || !is_active_and_enabled()) return 0;
    return dynamics_->forward_speed_kmh();
}

float Vehicle::speed_kmh() const {
    return std::abs(forward_speed_kmh());
}

Gear Vehicle::gear() const {
    return dynamics_ && !frozen() ? dynamics_->gear() : Gear::Neutral;
}

int Vehicle::gear_number() const {
    return dynamics_ && !frozen() ? dynamics_->gear_number() : 0;
}

Vec3 Vehicle::render_position() const {
    const RigidBody* rb = body();
    return rb ? rb->drawn_position() : object().position();
}

Quat Vehicle::render_rotation() const {
    const RigidBody* rb = body();
    return rb ? rb->drawn_rotation() : object().rotation();
}

// The first solid surface under `from` that is not the bus itself.
std::optional<Vec3> Vehicle::ground_below(Vec3 from) const {
    const auto& world = scene().system<PhysicsWorld>();
    RigidBody* own = body();
    for (int tries = 0; tries < 4; ++tries) {
        auto hit = world.raycast(from, {0, -1, 0}, 60);
        if (!hit) return std::nullopt;
        if (hit->collider->attached_rigid_body() != own) return hit->point;
        // A hit on the bus itself restarts the ray 5 cm below that surface; four such hits end the
        // search.
        from = hit->point + Vec3{0, -0.05f, 0};
    }
    return std::nullopt;
}

void Vehicle::reset() {
    Vec3 here = object().position();
    std::optional<GroundPose> spot;
    if (road_pose_near) spot = road_pose_near(here);
    if (!spot) {
        // Upright where it is, heading kept, a little above the ground so the springs take it.
        float yaw = yaw_of(object().rotation()) * 180.0f / 3.14159265f;
        spot = GroundPose{here, Quat::euler(0, yaw, 0)};
        // Casting from 6 m up still finds the surface if the bus has sunk into it; with no hit the
        // position stays as it is.
        spot->position = ground_below(here + Vec3{0, 6, 0}).value_or(here);
    }
    // Half the body, its clearance and 0.3 m to drop onto the springs: 3 m tall with 0.4 m
    // clearance gives 1.5 + 0.4 + 0.3 = 2.2 m.
    float lift = tuning.body_size.y / 2 + tuning.ground_clearance + 0.3f;
    object().set_position(spot->position + Vec3{0, lift, 0});
    object().set_rotation(spot->rotation);
    if (RigidBody* rb = body()) {
        rb->set_velocity({});
        rb->set_angular_velocity({});
        rb->skip_drawn_blend();
    }
    // Gear, steering and wheel forces return to rest too, or the bus would start with those from
    // before the reset.
    if (dynamics_) dynamics_->halt();
    ramp_.clear();
}

}  // namespace engine
