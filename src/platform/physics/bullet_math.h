#pragma once

// Conversions between the engine's maths types and Bullet's (private to the physics sources).

#include <btBulletDynamicsCommon.h>

#include "platform/core/math.h"
#include "platform/core/scene_object.h"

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

// The world pose of something at `local` under a parent at world pose `parent`.
inline WorldPose under(const WorldPose& parent, const WorldPose& local) {
    return {parent.position + parent.rotation * scale(parent.scale, local.position),
            parent.rotation * local.rotation, scale(parent.scale, local.scale)};
}

inline WorldPose world_pose(const SceneObject& o) {
    WorldPose local{o.local_position(), o.local_rotation(), o.local_scale()};
    if (!o.parent()) return local;
    return under(world_pose(*o.parent()), local);
}

}  // namespace engine
