/*
 * Moves walkers by setting their position and rotation directly, one bounded step per call.
 * walk_path picks the point and walk_toward does the moving; the caller owns the index w, which
 * carries progress between frames.
 */
#include "missions/walker_step.h"

#include "platform/vehicle/vehicle_camera.h"

namespace missions {

void walk_toward(engine::SceneObject& walker, engine::Vec3 target, float step) {
    const engine::Vec3 from = walker.position();
    const engine::Vec3 to_target = target - from;
    const float distance = length(to_target);
    // Within one step the walker lands exactly on the target instead of overshooting.
    walker.set_position(distance <= step || distance <= 0 ? target
                                                          : from + to_target * (step / distance));
    engine::Vec3 facing = target - walker.position();
    facing.y = 0;
    // With no horizontal distance left there is no direction to face, so the old rotation stays.
    if (length(facing) > 1e-6f) walker.set_rotation(engine::look_rotation(facing));
}

bool walk_path(engine::SceneObject& walker, const std::vector<engine::Vec3>& points, int& w,
               float arrival, float step, engine::Animator* animator) {
    const int last = last_point(points);
    if (last < 0) return false;
    if (w > last) w = last;
    if (animator) animator->set_bool("walk", true);
    if (length(walker.position() - points[static_cast<std::size_t>(w)]) < arrival) {
        if (w == last) {
            if (animator) animator->set_bool("walk", false);
            return true;
        }
        ++w;
    }
    walk_toward(walker, points[static_cast<std::size_t>(w)], step);
    return false;
}

}  // namespace missions
