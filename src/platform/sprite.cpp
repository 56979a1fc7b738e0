/*
 * Turns a picture's pixel size into world corners and the box around them.
 */
#include "platform/sprite.h"

#include <algorithm>

#include "platform/scene_object.h"

namespace engine {

std::array<Vec3, 4> SpriteRenderer::world_corners() const {
    float w = static_cast<float>(picture.width_px) / 100.0f;
    float h = static_cast<float>(picture.height_px) / 100.0f;
    // The pivot is a fraction of the size and lands on the local origin: 200 pixels wide with
    // pivot.x 0.25 runs from -0.5 to 1.5.
    float left = -picture.pivot.x * w, bottom = -picture.pivot.y * h;
    const SceneObject& o = object();
    return {o.transform_point({left, bottom + h, 0}), o.transform_point({left + w, bottom + h, 0}),
            o.transform_point({left + w, bottom, 0}), o.transform_point({left, bottom, 0})};
}

Rect SpriteRenderer::world_bounds() const {
    auto c = world_corners();
    return bounds_xy(c);
}

}  // namespace engine
