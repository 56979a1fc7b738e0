#pragma once

#include <cstddef>
#include <vector>

#include "platform/core/animator.h"
#include "platform/core/math.h"
#include "platform/core/scene_object.h"

namespace missions {

// The point a walker's path ends on: index 3, or the path's last point when a damaged level gave
// it fewer than four (then the walker still arrives and the door still closes).
inline int last_point(const std::vector<engine::Vec3>& points) {
    return points.size() >= 4 ? 3 : static_cast<int>(points.size()) - 1;
}

// One frame of a walker heading for `target`: moved toward it by at most `step`, then turned to
// face it on the horizontal plane.
void walk_toward(engine::SceneObject& walker, engine::Vec3 target, float step);

// One frame of a walker on its path while its door is open: "walk" on, on to the next point once
// closer than `arrival` to point `w`, then a step toward it. True once the walker stands on its
// last point: "walk" is off again and the caller ends the walk.
bool walk_path(engine::SceneObject& walker, const std::vector<engine::Vec3>& points, int& w,
               float arrival, float step, engine::Animator* animator);

}  // namespace missions
