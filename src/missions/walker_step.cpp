#include "missions/walker_step.h"

#include "platform/vehicle_camera.h"

namespace missions {

void walk_toward(engine::SceneObject& walker, engine::Vec3 target, float step) {
    const engine::Vec3 from = walker.position();
    const engine::Vec3 to_target = target - from;
    const float distance = length(to_target);
    walker.set_position(distance <= step || distance <= 0 ? target
                                                          : from + to_target * (step / distance));
    engine::Vec3 facing = target - walker.position();
    facing.y = 0;
    if (length(facing) > 1e-6f) walker.set_rotation(engine::look_rotation(facing));
}

}  // namespace missions
