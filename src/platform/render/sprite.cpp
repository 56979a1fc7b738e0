/*
 * Lays a picture's rectangle around its pivot, passes the corners through the object's transform
 * and bounds the result.
 */
#include "platform/render/sprite.h"

#include <algorithm>

#include "platform/core/scene_object.h"

namespace engine {

std::array<Vec3, 4> SpriteRenderer::world_corners(float inset) const {
    float w = static_cast<float>(picture.width_px) / 100.0f;
    float h = static_cast<float>(picture.height_px) / 100.0f;
    float left = -picture.pivot.x * w, bottom = -picture.pivot.y * h;
    // Capped at half the size so neither side turns negative: 10 by 40 pixels with inset 8 gives
    // min(0.08, 0.05, 0.2) = 0.05, so width 0.
    const float d = std::min({inset / 100.0f, w / 2, h / 2});
    left += d;
    bottom += d;
    w -= 2 * d;
    h -= 2 * d;
    const SceneObject& o = object();
    return {o.transform_point({left, bottom + h, 0}), o.transform_point({left + w, bottom + h, 0}),
            o.transform_point({left + w, bottom, 0}), o.transform_point({left, bottom, 0})};
}

Rect SpriteRenderer::world_bounds() const {
    auto c = world_corners();
    return bounds_xy(c);
}

}  // namespace engine
