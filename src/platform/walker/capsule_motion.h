#pragma once

#include "platform/core/math.h"

class btCollisionWorld;
class btCollisionObject;

namespace engine {

// A standing capsule: `radius`, total `height`, its position at the feet.
struct CapsuleShape {
    float radius = 0.35f;
    float height = 1.8f;
};

// Moves a capsule by `delta` on the ground through a collision world, sliding along what it
// meets: walls, buildings and vehicles stop it; trigger volumes and `self` do not. The capsule
// never ends closer than a small skin to a solid surface it swept into. Returns the new position.
Vec3 slide_capsule(btCollisionWorld& world, const btCollisionObject* self, CapsuleShape shape,
                   Vec3 from, Vec3 delta);

// The height of solid ground under `p` within `reach` metres below its feet and a step above
// them, if any.
bool ground_below(btCollisionWorld& world, const btCollisionObject* self, Vec3 p, float reach,
                  float& ground_y);

}  // namespace engine
