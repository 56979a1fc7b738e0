#pragma once

#include <vector>

#include "platform/core/math.h"
#include "platform/walker/capsule_motion.h"
#include "platform/walker/ground_obstacles.h"

class btCollisionWorld;
class btCollisionObject;

namespace engine {

class Scene;
class SceneObject;
class QueryBroadphase;
class RigidBody;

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
    // The same look for a caller whose own object carries `body`, its first rigid body: the
    // body is not looked up again (a car looks every step).
    float first_hit(Vec3 a, Vec3 b, const SceneObject& self, const RigidBody& body) const;
    // Where bodies (a bus, a walker, a car: anything with a rigid body, moving or held, but not
    // scenery and not triggers) other than `self`'s own reach into the box of half extents
    // `half` centred at `centre` and turned by `rotation`: one entry per contact point, on the
    // body's surface, with the body's world bounds (lo, hi: its axis-aligned box), in no
    // particular order.
    struct BodyTouch {
        const SceneObject* body = nullptr;  // the body's object
        Vec3 point, lo, hi;
    };
    std::vector<BodyTouch> bodies_in_box(Vec3 centre, Vec3 half, Quat rotation,
                                         const SceneObject* self) const;
    // The same, for a caller whose own object carries `body`, its first rigid body.
    std::vector<BodyTouch> bodies_in_box(Vec3 centre, Vec3 half, Quat rotation,
                                         const RigidBody& body) const;
    // The ground footprints of the still, solid colliders (buildings, walls, kerbs), each
    // reported to `into`.
    void report_still_obstacles(GroundObstacles& into) const;
    btCollisionWorld* bullet() const { return world_; }

  private:
    float nearest_solid(Vec3 a, Vec3 b, const void* looker, const btCollisionObject* own) const;
    std::vector<BodyTouch> touching_bodies(Vec3 centre, Vec3 half, Quat rotation,
                                           const btCollisionObject* own) const;
    btCollisionWorld* world_ = nullptr;
    QueryBroadphase* broadphase_ = nullptr;
    Scene* scene_ = nullptr;
};

}  // namespace engine
