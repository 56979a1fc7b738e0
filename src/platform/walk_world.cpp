/*
 * Treats the scene as open ground: `of` stores only the scene, so `world_` stays null and `move`
 * adds the flat part of `delta` without a sweep.
 */
#include "platform/walk_world.h"

#include "platform/scene.h"

namespace engine {

WalkWorld WalkWorld::of(Scene& scene) {
    WalkWorld w;
    w.scene_ = &scene;
    return w;
}

Vec3 WalkWorld::move(Vec3 from, Vec3 delta, CapsuleShape shape, const SceneObject&) const {
    if (!world_) return from + Vec3{delta.x, 0, delta.z};
    return slide_capsule(*world_, nullptr, shape, from, delta);
}

std::vector<Footprint> WalkWorld::static_footprints() const {
    return {};
}

float WalkWorld::first_hit(Vec3, Vec3, const SceneObject*) const {
    return -1;
}

}  // namespace engine
