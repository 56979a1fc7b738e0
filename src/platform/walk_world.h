#pragma once

#include <vector>

#include "platform/capsule_motion.h"
#include "platform/math.h"
#include "platform/nav_grid.h"

class btCollisionWorld;
class btCollisionObject;

namespace engine {

class Scene;
class SceneObject;

// What walkers and drivers ask of the scene's 3D physics: moving a capsule through its solid
// colliders and looking along a line. A scene without physics is open ground.
class WalkWorld {
  public:
    static WalkWorld of(Scene& scene);

    Vec3 move(Vec3 from, Vec3 delta, CapsuleShape shape, const SceneObject& self) const;
    // The nearest solid thing along the segment a -> b other than `self`'s own collider(s):
    // the distance to it, or a negative value for a clear line.
    float first_hit(Vec3 a, Vec3 b, const SceneObject* self) const;
    // The same look, also telling whether what is hit is still scenery (a building, a wall: no
    // body), which will never move out of the way.
    struct LineHit {
        float distance = -1;  // negative for a clear line
        bool scenery = false;
    };
    LineHit look(Vec3 a, Vec3 b, const SceneObject* self) const;
    // The ground footprints of the still, solid colliders (buildings, walls, kerbs).
    std::vector<Footprint> static_footprints() const;
    btCollisionWorld* bullet() const { return world_; }

  private:
    btCollisionWorld* world_ = nullptr;
    Scene* scene_ = nullptr;
};

}  // namespace engine
