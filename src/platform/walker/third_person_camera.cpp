#include "platform/walker/third_person_camera.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/walker/path_follow.h"
#include "platform/walker/walk_world.h"

namespace engine {

namespace {
constexpr float kRadToDeg = 180 / std::numbers::pi_v<float>;

// The rotation that looks along `d` with the world's up kept up.
Quat look_along(Vec3 d) {
    float flat = std::hypot(d.x, d.z);
    if (flat < 1e-6f && std::fabs(d.y) < 1e-6f) return Quat::identity();
    float yaw = std::atan2(d.x, d.z) * kRadToDeg;
    float pitch = -std::atan2(d.y, flat) * kRadToDeg;  // a positive pitch looks down
    return Quat::euler(pitch, yaw, 0);
}

}  // namespace

Vec3 ThirdPersonCamera::wanted_position(Vec3 head, Vec3 back) const {
    Vec3 ideal = head + back * distance + Vec3{0, height - look_height, 0};
    // A wall between the walker and the ideal spot: stand just in front of it instead.
    float hit = WalkWorld::of(scene()).first_hit(head, ideal, target.get());
    if (hit >= 0) {
        float full = length(ideal - head);
        float keep = std::max(0.3f, hit - 0.3f);
        if (full > 0) ideal = head + (ideal - head) * (keep / full);
    }
    return ideal;
}

void ThirdPersonCamera::start() {
    snap();
}

void ThirdPersonCamera::snap() {
    SceneObject* t = target.get();
    if (!t) return;
    Vec3 head = t->position() + Vec3{0, look_height, 0};
    Vec3 back = forward_of(heading_of(t->rotation())) * -1.0f;
    Vec3 p = wanted_position(head, back);
    object().set_position(p);
    object().set_rotation(look_along(head - p));
}

void ThirdPersonCamera::late_update() {
    SceneObject* t = target.get();
    if (!t || !t->active_in_hierarchy()) return;
    const float dt = static_cast<float>(engine().clock().delta_time);
    Vec3 head = t->position() + Vec3{0, look_height, 0};
    Vec3 back = forward_of(heading_of(t->rotation())) * -1.0f;
    Vec3 want = wanted_position(head, back);
    float blend = 1 - std::exp(-follow_rate * dt);
    Vec3 p = lerp(object().position(), want, blend);
    // Never behind the wall while easing in: a blocked line snaps to the safe spot.
    if (WalkWorld::of(scene()).first_hit(head, p, t) >= 0) p = want;
    object().set_position(p);
    object().set_rotation(look_along(head - p));
}

}  // namespace engine
