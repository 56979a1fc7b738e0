#pragma once

#include "platform/core/math.h"
#include "platform/core/scene.h"

// A copy of an effect template standing at `position`, unrotated, placed before any of its hooks
// run (so an effect that starts playing when it wakes starts in the right place). An empty
// template spawns nothing.
inline engine::SceneObject* spawn_effect(engine::Scene& scene, const engine::Template& effect,
                                         engine::Vec3 position) {
    if (!effect) return nullptr;
    return &scene.instantiate(
        [&](engine::Scene& s, engine::SceneObject* parent) -> engine::SceneObject& {
            engine::SceneObject& o = effect(s, parent);
            o.set_position(position);
            o.set_rotation(engine::Quat::identity());
            return o;
        });
}
