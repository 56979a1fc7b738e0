#include "platform/sprite.h"

#include <algorithm>

#include "platform/scene_object.h"

namespace engine {

std::array<Vec3, 4> SpriteRenderer::world_corners() const {
    float w = static_cast<float>(picture.width_px) / 100.0f;
    float h = static_cast<float>(picture.height_px) / 100.0f;
    float left = -picture.pivot.x * w, bottom = -picture.pivot.y * h;
    const SceneObject& o = object();
    return {o.transform_point({left, bottom + h, 0}), o.transform_point({left + w, bottom + h, 0}),
            o.transform_point({left + w, bottom, 0}), o.transform_point({left, bottom, 0})};
}

Rect SpriteRenderer::world_bounds() const {
    auto c = world_corners();
    float minx = c[0].x, maxx = c[0].x, miny = c[0].y, maxy = c[0].y;
    for (const auto& p : c) {
        minx = std::min(minx, p.x);
        maxx = std::max(maxx, p.x);
        miny = std::min(miny, p.y);
        maxy = std::max(maxy, p.y);
    }
    return {minx, miny, maxx - minx, maxy - miny};
}

}  // namespace engine
