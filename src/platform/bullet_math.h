#pragma once

// Conversions between the engine's maths types and Bullet's (private to the physics sources).

#include <btBulletDynamicsCommon.h>

#include "platform/math.h"
#include "platform/scene_object.h"

namespace engine {

inline btVector3 to_bt(Vec3 v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion to_bt(Quat q) {
    return {q.x, q.y, q.z, q.w};
}
inline Vec3 from_bt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline Quat from_bt(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}
inline btTransform to_bt(Vec3 position, Quat rotation) {
    return btTransform(to_bt(rotation), to_bt(position));
}

// An object's world pose and scale in one walk up its parents.
struct WorldPose {
    Vec3 position{};
    Quat rotation{};
    Vec3 scale{1, 1, 1};
};

inline WorldPose world_pose(const SceneObject& o) {
    WorldPose local{o.local_position, o.local_rotation, o.local_scale};
    if (!o.parent()) return local;
    WorldPose p = world_pose(*o.parent());
    return {p.position + p.rotation * scale(p.scale, local.position), p.rotation * local.rotation,
            scale(p.scale, local.scale)};
}

}  // namespace engine
