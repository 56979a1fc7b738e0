/*
 * Places the camera once per frame from the target's pose. The chase, high and cinematic paths
 * each choose a point to look at and a wanted position, which ray casts may pull closer before the
 * camera is turned to the aim point; the cab path sets its pose directly and returns early. A
 * change of target or view raises a snap flag, and the next update uses it to jump instead of
 * easing, then clears it.
 */
#include "platform/vehicle/vehicle_camera.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/core/scene_object.h"
#include "platform/physics/physics3d.h"
#include "platform/render/camera.h"
#include "platform/vehicle/vehicle.h"

namespace engine {

namespace {
constexpr float kDeg = 180.0f / std::numbers::pi_v<float>;

Vec3 flat_direction(float yaw_degrees) {
    float r = yaw_degrees / kDeg;
    return {std::sin(r), 0, std::cos(r)};
}
}  // namespace

// A zero vector has no direction and gives the identity. Pitch is negated because positive pitch
// looks down: straight down, y = -1, gives +90. The clamp keeps rounding from pushing asin out of
// its range.
Quat look_rotation(Vec3 forward) {
    forward = normalized(forward);
    if (length(forward) == 0) return Quat::identity();
    float yaw = std::atan2(forward.x, forward.z) * kDeg;
    float pitch = -std::asin(std::clamp(forward.y, -1.0f, 1.0f)) * kDeg;
    return Quat::euler(pitch, yaw, 0);
}

VehicleCamera::View VehicleCamera::next_view(View v) {
    switch (v) {
        case View::Chase:
            return View::Cab;
        case View::Cab:
            return View::High;
        case View::High:
            break;
    }
    return View::Chase;
}

void VehicleCamera::set_view(View v) {
    if (v == view) return;
    view = v;
    snap_ = true;  // a cut to the new view, not a swing across the city
}

Vec3 VehicleCamera::cab_pose(Vec3 position, Quat rotation, Quat& looking) const {
    looking = rotation * Quat::euler(cab_pitch, look_yaw_, 0);
    return position + rotation * cab_eye;
}

void VehicleCamera::use_near_clip(bool cab) {
    auto* cam = object().get<Camera>();
    if (!cam) return;
    if (cab) {
        // This runs every frame, so the camera's own value is saved only while the slot is
        // negative (empty); otherwise the second cab frame would save the cab's value over it.
        if (own_near_clip_ < 0) own_near_clip_ = cam->near_clip;
        cam->near_clip = cab_near_clip;
    } else if (own_near_clip_ >= 0) {
        cam->near_clip = own_near_clip_;
        own_near_clip_ = -1;
    }
}

void VehicleCamera::turn_view(float degrees) {
    // A re-centring still under way would pull the view back against the drag.
    recentring_ = false;
    look_yaw_ = std::clamp(look_yaw_ + degrees, -180.0f, 180.0f);
}

void VehicleCamera::set_target(SceneObject* target) {
    target_ = Ref<SceneObject>(target);
    snap_ = true;
}

void VehicleCamera::target_pose(Vec3& position, Quat& rotation) const {
    SceneObject& t = *target_;
    if (auto* v = t.get<Vehicle>()) {
        position = v->render_position();
        rotation = v->render_rotation();
    } else {
        position = t.position();
        rotation = t.rotation();
    }
}

// Where the camera may stand on the line from the aim point towards `wanted`: short of the first
// solid thing in between (the target's own body does not count).
Vec3 VehicleCamera::unobstructed(Vec3 aim, Vec3 wanted) const {
    auto* world = scene().find_system<PhysicsWorld>();
    if (!world) return wanted;
    Vec3 to = wanted - aim;
    float distance = length(to);
    if (distance < 0.01f) return wanted;
    Vec3 dir = to * (1 / distance);
    const float margin = 0.4f;
    Vec3 from = aim;
    float travelled = 0;
    for (int tries = 0; tries < 4; ++tries) {
        // The ray reaches one margin past the wanted point, so a wall just behind the camera also
        // pushes it forward.
        auto hit = world->raycast(from, dir, distance - travelled + margin);
        if (!hit) return wanted;
        SceneObject* owner = &hit->object();
        if (auto* rb = hit->collider->attached_rigid_body()) owner = &rb->object();
        bool own = false;
        // Climbing the parents makes a collider on any child of the target count as the target.
        for (SceneObject* o = owner; o && !own; o = o->parent()) own = o == target_.get();
        if (!own) {
            // Stops 0.4 m short of the obstacle but at least 0.5 m from the aim point: with 11 m
            // wanted, a wall at 6 m gives 5.6 m and one at 0.6 m gives 0.5 m.
            float keep = std::max(0.5f, travelled + hit->distance - margin);
            return aim + dir * std::min(keep, distance);
        }
        travelled += hit->distance + 0.05f;
        from = aim + dir * travelled;
    }
    return wanted;
}

void VehicleCamera::late_update() {
    if (!target_) return;
    float dt = static_cast<float>(engine().clock().delta_time);
    Vec3 position;
    Quat rotation;
    target_pose(position, rotation);
    Vec3 ahead = rotation * Vec3{0, 0, 1};
    float heading = std::atan2(ahead.x, ahead.z) * kDeg;

    // Look around: held input turns the view; letting go keeps it until re-centred.
    if (look_input_ != 0) {
        recentring_ = false;
        look_yaw_ = std::clamp(look_yaw_ + look_input_ * look_rate * dt, -180.0f, 180.0f);
    } else if (recentring_) {
        // The decay alone never reaches zero, so the last half degree is dropped. At a rate of 3,
        // an offset of 90 degrees takes about 0.9 s.
        look_yaw_ *= std::exp(-recentre_rate * 2 * dt);
        if (std::abs(look_yaw_) < 0.5f) {
            look_yaw_ = 0;
            recentring_ = false;
        }
    }

    use_near_clip(showing(View::Cab));
    if (showing(View::Cab)) {
        // Rigid with the body: the driver sways as the bus does.
        Quat looking;
        object().set_position(cab_pose(position, rotation, looking));
        object().set_rotation(looking);
        // Keeps the chase heading current while the cab view bypasses the easing below.
        yaw_ = heading;
        snap_ = false;
        return;
    }

    Vec3 aim = position + Vec3{0, aim_height, 0};
    Vec3 wanted;
    if (showing(View::High)) {
        // The exponential makes the swing independent of frame rate: at a rate of 4 and 60 frames
        // per second, each frame closes about 6.5% of the gap.
        float blend = snap_ ? 1.0f : 1 - std::exp(-follow_rate * dt);
        yaw_ = signed_degrees(yaw_ + signed_degrees(heading - yaw_) * blend);
        // The aim point leaves out the look-around offset, so looking around circles the camera
        // while the point looked at stays ahead of the target.
        aim = position + flat_direction(yaw_) * high_ahead;
        wanted = position + flat_direction(yaw_ + look_yaw_) * -high_back + Vec3{0, high_height, 0};
    } else if (mode == Mode::Chase) {
        // Called before distance and height are read, so changes made by the callback count in
        // this same frame.
        if (before_chase) before_chase(*this);
        float blend = snap_ ? 1.0f : 1 - std::exp(-follow_rate * dt);
        yaw_ = signed_degrees(yaw_ + signed_degrees(heading - yaw_) * blend);
        Vec3 back = flat_direction(yaw_ + look_yaw_) * -chase_distance;
        wanted = position + back + Vec3{0, chase_height, 0};
    } else {
        // A snap starts the circle 120 degrees round from the heading; at 14 degrees per second a
        // full turn takes about 26 s.
        if (snap_) orbit_ = heading + 120;
        orbit_ = signed_degrees(orbit_ + cinematic_turn * dt);
        wanted = position + flat_direction(orbit_) * (chase_distance * 1.4f) +
                 Vec3{0, chase_height * 1.8f, 0};
    }
    snap_ = false;
    Vec3 at = unobstructed(aim, wanted);
    object().set_position(at);
    // Aims from the position actually reached, so the aim point stays centred even when an
    // obstacle pulled the camera in.
    object().set_rotation(look_rotation(aim - at));
}

}  // namespace engine
