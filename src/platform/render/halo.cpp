/*
 * Works out what share of a glow a viewer sees from the angle to its facing, and lists the halo in
 * the scene's render world while it is on.
 */
#include "platform/render/halo.h"

#include <algorithm>

#include "platform/core/scene_object.h"
#include "platform/render/render_world.h"

namespace engine {

float Halo::seen_from(Vec3 eye) const {
    if (length(facing) < 1e-6f) return 1;
    const Vec3 towards = normalized(object().rotation() * facing);
    const Vec3 to_eye = eye - object().position();
    const float d = length(to_eye);
    if (d < 1e-6f) return 1;
    // The cosine gives 0.5 at 60 degrees off; behind, it is negative and clamps to 0.
    return std::clamp(dot(towards, to_eye * (1 / d)), 0.0f, 1.0f);
}

void Halo::on_enable() {
    render_world(scene()).add(*this);
}

void Halo::on_disable() {
    if (auto* world = scene().find_system<RenderWorld>()) world->remove(*this);
}

}  // namespace engine
