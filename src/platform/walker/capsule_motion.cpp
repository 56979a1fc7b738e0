/*
 * Moves an upright capsule across level ground in a Bullet world, and finds the ground height
 * under a point. Both queries keep the closest hit and filter through `solid`, so `self` and
 * objects without contact response never count. `slide_capsule` sweeps, advances and turns the
 * leftover move along the wall, up to three times, each pass starting where the last one stopped.
 */
#include "platform/walker/capsule_motion.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kSkin = 0.02f;
constexpr float kStep = 0.35f;  // kerbs and steps the walker climbs without noticing

btVector3 bt(Vec3 v) {
    return {v.x, v.y, v.z};
}

bool solid(const btCollisionObject* o, const btCollisionObject* self) {
    return o != self && !(o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE);
}

struct SolidSweep : btCollisionWorld::ClosestConvexResultCallback {
    const btCollisionObject* self;
    SolidSweep(const btVector3& a, const btVector3& b, const btCollisionObject* s)
        : ClosestConvexResultCallback(a, b), self(s) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return solid(static_cast<const btCollisionObject*>(proxy->m_clientObject), self) &&
               ClosestConvexResultCallback::needsCollision(proxy);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool world_normal) override {
        // Only what faces the motion stops it: a surface the capsule already moves away from
        // (or merely touches sideways) lets it go.
        btVector3 n = world_normal ? r.m_hitNormalLocal
                                   : r.m_hitCollisionObject->getWorldTransform().getBasis() *
                                         r.m_hitNormalLocal;
        // Skipping the base call leaves the closest hit as it was, so a wall further along can
        // still be recorded.
        if (n.dot(m_convexToWorld - m_convexFromWorld) >= 0) return 1;
        return ClosestConvexResultCallback::addSingleResult(r, world_normal);
    }
};

struct SolidRay : btCollisionWorld::ClosestRayResultCallback {
    const btCollisionObject* self;
    SolidRay(const btVector3& a, const btVector3& b, const btCollisionObject* s)
        : ClosestRayResultCallback(a, b), self(s) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return solid(static_cast<const btCollisionObject*>(proxy->m_clientObject), self) &&
               ClosestRayResultCallback::needsCollision(proxy);
    }
};

}  // namespace

Vec3 slide_capsule(btCollisionWorld& world, const btCollisionObject* self, CapsuleShape shape,
                   Vec3 from, Vec3 delta) {
    const float radius = std::max(0.05f, shape.radius);
    // The capsule is swept raised by a step, so low kerbs pass beneath it.
    const float lifted = std::max(0.0f, shape.height - kStep);
    const float cylinder = std::max(0.0f, lifted - 2 * radius);
    btCapsuleShape capsule(radius, cylinder);
    // With radius 0.35 and height 1.8, `lifted` is 1.45, the cylinder 0.75 and the centre 1.075
    // above the feet, so the swept capsule spans 0.35 to 1.8. A very short shape shrinks to a
    // sphere.
    const float centre_up = kStep + radius + cylinder / 2;

    Vec3 at = from;
    Vec3 move{delta.x, 0, delta.z};
    for (int pass = 0; pass < 3; ++pass) {
        float len = length(move);
        // Nothing worth moving is left, and the division by `len` below needs it above zero.
        if (len < 1e-5f) break;
        btTransform a(btQuaternion::getIdentity(), bt(at + Vec3{0, centre_up, 0}));
        btTransform b(btQuaternion::getIdentity(), bt(at + move + Vec3{0, centre_up, 0}));
        SolidSweep sweep(a.getOrigin(), b.getOrigin(), self);
        world.convexSweepTest(&capsule, a, b, sweep);
        if (!sweep.hasHit()) {
            at = at + move;
            break;
        }
        // Up to the wall, less the skin; then the rest of the move along the wall.
        float reach = std::max(0.0f, sweep.m_closestHitFraction * len - kSkin);
        Vec3 dir = move * (1.0f / len);
        at = at + dir * reach;
        // Dropping y treats a sloping face as an upright wall, so sliding cannot lift or sink the
        // walker.
        Vec3 n{sweep.m_hitNormalWorld.x(), 0, sweep.m_hitNormalWorld.z()};
        n = normalized(n);
        Vec3 rest = move - dir * reach;
        // Only the part pointing into the wall is removed: a rest of (0.3, 0, 0.4) against normal
        // (-1, 0, 0) becomes (0, 0, 0.4).
        move = rest - n * dot(rest, n);
    }
    at.y = from.y;
    return at;
}

bool ground_below(btCollisionWorld& world, const btCollisionObject* self, Vec3 p, float reach,
                  float& ground_y) {
    // Starting a step above the feet lets the ray find a kerb top slightly higher than `p`. On a
    // miss `ground_y` is left untouched.
    btVector3 a = bt(p + Vec3{0, kStep, 0}), b = bt(p - Vec3{0, reach, 0});
    SolidRay ray(a, b, self);
    world.rayTest(a, b, ray);
    if (!ray.hasHit()) return false;
    ground_y = ray.m_hitPointWorld.y();
    return true;
}

}  // namespace engine
