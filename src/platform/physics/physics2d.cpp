/*
 * Keeps each scene's list of enabled 2D boxes and casts rays against it. Boxes enter and leave the
 * list through their enable and disable callbacks, and a cast walks it, computing bounds afresh
 * from each object's transform, so moving or resizing a box needs no notification. The nearest
 * entry point wins.
 */
#include "platform/physics/physics2d.h"

#include <algorithm>
#include <cmath>

#include "platform/core/scene_object.h"

namespace engine {

void BoxCollider2D::fit(const Picture& picture) {
    float w = static_cast<float>(picture.width_px) / 100.0f;
    float h = static_cast<float>(picture.height_px) / 100.0f;
    size = {w, h};
    // The pivot is a fraction of the picture, so the offset runs from it to the middle: 200 by 100
    // px with pivot (0, 0) gives size (2, 1) and offset (1, 0.5).
    offset = {(0.5f - picture.pivot.x) * w, (0.5f - picture.pivot.y) * h};
}

Rect BoxCollider2D::world_bounds() const {
    const SceneObject& o = object();
    float hx = size.x / 2, hy = size.y / 2;
    // All four corners are needed because the object may be turned: a unit square at 45 degrees
    // has bounds about 1.41 wide.
    const Vec3 corners[4] = {o.transform_point({offset.x - hx, offset.y - hy, 0}),
                             o.transform_point({offset.x + hx, offset.y - hy, 0}),
                             o.transform_point({offset.x + hx, offset.y + hy, 0}),
                             o.transform_point({offset.x - hx, offset.y + hy, 0})};
    return bounds_xy(corners);
}

void BoxCollider2D::on_enable() {
    auto& boxes = scene().system<Physics2D>().boxes_;
    if (std::find(boxes.begin(), boxes.end(), this) == boxes.end()) boxes.push_back(this);
}

void BoxCollider2D::on_disable() {
    std::erase(scene().system<Physics2D>().boxes_, this);
}

namespace {
// Where a ray enters a rectangle (slab method): the distance along the unit direction, 0 when the
// origin lies inside, none when it misses.
std::optional<float> entry_distance(const Rect& r, Vec2 o, Vec2 d) {
    // Starting at 0 rejects boxes behind the origin and yields 0 from inside.
    float t_min = 0, t_max = std::numeric_limits<float>::infinity();
    const float lo[2] = {r.x, r.y}, hi[2] = {r.x + r.w, r.y + r.h};
    const float origin[2] = {o.x, o.y}, dir[2] = {d.x, d.y};
    for (int axis = 0; axis < 2; ++axis) {
        // A ray parallel to this slab never crosses its edges; skipping it also avoids dividing by
        // zero.
        if (dir[axis] == 0) {
            if (origin[axis] < lo[axis] || origin[axis] > hi[axis]) return std::nullopt;
            continue;
        }
        float t1 = (lo[axis] - origin[axis]) / dir[axis];
        float t2 = (hi[axis] - origin[axis]) / dir[axis];
        if (t1 > t2) std::swap(t1, t2);
        t_min = std::max(t_min, t1);
        t_max = std::min(t_max, t2);
        if (t_min > t_max) return std::nullopt;
    }
    return t_min;
}
}  // namespace

std::optional<RaycastHit2D> Physics2D::raycast(Vec2 origin, Vec2 direction,
                                               float max_distance) const {
    float len = std::sqrt(direction.x * direction.x + direction.y * direction.y);
    // With unit length, the slab distances are world distances, comparable with max_distance.
    Vec2 d = len > 0 ? Vec2{direction.x / len, direction.y / len} : Vec2{};
    std::optional<RaycastHit2D> best;
    for (BoxCollider2D* box : boxes_) {
        if (!box->is_active_and_enabled()) continue;
        Rect bounds = box->world_bounds();
        std::optional<float> t;
        if (len > 0)
            t = entry_distance(bounds, origin, d);
        else if (bounds.contains(origin))
            t = 0.0f;
        if (!t || *t > max_distance) continue;
        // The strict comparison keeps the earlier box on a tie.
        if (!best || *t < best->distance) best = RaycastHit2D{box, origin + d * *t, *t};
    }
    return best;
}

std::optional<RaycastHit2D> Physics2D::raycast(const Scene& scene, Vec2 origin, Vec2 direction,
                                               float max_distance) {
    const Physics2D* physics = scene.find_system<Physics2D>();
    return physics ? physics->raycast(origin, direction, max_distance) : std::nullopt;
}

}  // namespace engine
