/*
 * Puts a walker's or driver's questions to the scene's Bullet world and gives the answers in
 * engine types. A WalkWorld is a small bundle of borrowed pointers made by of(), so it must not
 * outlive its scene; without physics the queries find nothing and moves go unhindered. The paired
 * overloads differ in how the asker's own body is found, then meet in nearest_solid or
 * touching_bodies, where a callback drops that body and non-responding objects before shapes are
 * tested. Obstacle reporting takes another path: it reads the scene's box colliders directly and
 * needs no physics world.
 */
#include "platform/walker/walk_world.h"

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>

#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics3d.h"
#include "platform/physics/query_broadphase.h"
#include "platform/physics/rigid_body.h"

namespace engine {

namespace {

// Heights (above the ground at 0) between which a still collider is in a walker's way: lower is
// a kerb or the road itself, higher is a sign or a bridge overhead.
constexpr float kKnee = 0.35f;
constexpr float kHead = 1.9f;

// Climbs from the object through its parents and takes the first RigidBody met, so a child part of
// a car finds the car's body. Null means there is no body to leave out of a query.
const btCollisionObject* own_body(const SceneObject* self) {
    if (!self) return nullptr;
    for (const SceneObject* o = self; o; o = o->parent())
        if (auto* b = o->get<RigidBody>()) return b->bullet_body();
    return nullptr;
}

struct SolidRay : btCollisionWorld::ClosestRayResultCallback {
    const btCollisionObject* self;
    SolidRay(const btVector3& a, const btVector3& b, const btCollisionObject* s)
        : ClosestRayResultCallback(a, b), self(s) {}
    // Runs before the ray is tested against the object's shape, so a rejected object can neither
    // be the hit nor hide a solid one behind it.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o == self || (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE))
            return false;
        return ClosestRayResultCallback::needsCollision(proxy);
    }
};

// Contacts of a probe box with bodies only: scenery and triggers are skipped before any shape
// test, so the query costs little more than the broadphase look-up.
struct BodyContacts : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* probe;
    const btCollisionObject* self;
    std::vector<WalkWorld::BodyTouch>& out;
    BodyContacts(const btCollisionObject* p, const btCollisionObject* s,
                 std::vector<WalkWorld::BodyTouch>& o)
        : probe(p), self(s), out(o) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // addSingleResult reads the user pointer as a RigidBody, so objects without one have to be
        // turned away here.
        if (o == self || !btRigidBody::upcast(o) || o->getUserPointer() == nullptr ||
            (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE))
            return false;
        return ContactResultCallback::needsCollision(proxy);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        // Bullet may hand over the probe as either side of the pair; the other side is the body,
        // and the contact point is taken from that side's surface.
        const bool probe_is_a = a->getCollisionObject() == probe;
        const btCollisionObject* other =
            probe_is_a ? b->getCollisionObject() : a->getCollisionObject();
        const btVector3& p = probe_is_a ? cp.getPositionWorldOnB() : cp.getPositionWorldOnA();
        const auto* body = static_cast<const RigidBody*>(other->getUserPointer());
        btVector3 lo, hi;
        // These are the bounds of the body's whole shape, not of the contact, so a body with
        // several contacts repeats them in each entry.
        other->getCollisionShape()->getAabb(other->getWorldTransform(), lo, hi);
        out.push_back({&body->object(),
                       {p.x(), p.y(), p.z()},
                       {lo.x(), lo.y(), lo.z()},
                       {hi.x(), hi.y(), hi.z()}});
        return 0;
    }
};

}  // namespace

WalkWorld WalkWorld::of(Scene& scene) {
    WalkWorld w;
    w.scene_ = &scene;
    // With no PhysicsWorld both pointers stay null, which is why the queries test world_ before
    // they use it.
    if (auto* physics = scene.find_system<PhysicsWorld>()) {
        w.world_ = &physics->bullet();
        w.broadphase_ = &physics->broadphase();
    }
    return w;
}

Vec3 WalkWorld::move(Vec3 from, Vec3 delta, CapsuleShape shape, const SceneObject& self) const {
    // On open ground the vertical part of the step is dropped, since there is no floor to stop a
    // fall.
    if (!world_) return from + Vec3{delta.x, 0, delta.z};
    return slide_capsule(*world_, own_body(&self), shape, from, delta);
}

float WalkWorld::first_hit(Vec3 a, Vec3 b, const SceneObject* self) const {
    // The search through the parents is skipped when there is no world to ask.
    return nearest_solid(a, b, self, world_ ? own_body(self) : nullptr);
}

float WalkWorld::first_hit(Vec3 a, Vec3 b, const SceneObject& self, const RigidBody& body) const {
    return nearest_solid(a, b, &self, body.bullet_body());
}

float WalkWorld::nearest_solid(Vec3 a, Vec3 b, const void* looker,
                               const btCollisionObject* own) const {
    // The limit is on the squared length, so segments shorter than 0.0001 count as clear; a ray
    // needs some length to have a direction.
    if (!world_ || squared_distance(a, b) < 1e-8f) return -1;
    btVector3 from(a.x, a.y, a.z), to(b.x, b.y, b.z);
    SolidRay ray(from, to, own);
    {
        // Only the distance is asked for, which does not depend on the order the candidates
        // are tried in: the broadphase may skip the scenery it knows is clear of this look.
        QueryBroadphase::Scope solids(broadphase_, QueryBroadphase::Kind::Solids, looker);
        world_->rayTest(from, to, ray);
    }
    if (!ray.hasHit()) return -1;
    // The hit fraction runs from 0 at a to 1 at b: 0.25 on a 20 m segment gives 5 m.
    return ray.m_closestHitFraction * length(b - a);
}

// Casts without the broadphase scope used in nearest_solid: the answer here depends on which
// object is hit, and between two at the same distance that can depend on the order they are tried.
WalkWorld::LineHit WalkWorld::look(Vec3 a, Vec3 b, const SceneObject* self) const {
    if (!world_ || squared_distance(a, b) < 1e-8f) return {};
    btVector3 from(a.x, a.y, a.z), to(b.x, b.y, b.z);
    SolidRay ray(from, to, own_body(self));
    world_->rayTest(from, to, ray);
    if (!ray.hasHit()) return {};
    // Bodies (vehicles, moving platforms) are Bullet rigid bodies; scenery is a bare object.
    return {ray.m_closestHitFraction * length(b - a), !btRigidBody::upcast(ray.m_collisionObject)};
}

std::vector<WalkWorld::BodyTouch> WalkWorld::bodies_in_box(Vec3 centre, Vec3 half, Quat rotation,
                                                           const SceneObject* self) const {
    return touching_bodies(centre, half, rotation, world_ ? own_body(self) : nullptr);
}

std::vector<WalkWorld::BodyTouch> WalkWorld::bodies_in_box(Vec3 centre, Vec3 half, Quat rotation,
                                                           const RigidBody& body) const {
    return touching_bodies(centre, half, rotation, body.bullet_body());
}

std::vector<WalkWorld::BodyTouch> WalkWorld::touching_bodies(Vec3 centre, Vec3 half, Quat rotation,
                                                             const btCollisionObject* own) const {
    std::vector<BodyTouch> out;
    if (!world_) return out;
    btBoxShape shape(btVector3(half.x, half.y, half.z));
    // The probe is never added to the world; it and its shape live on the stack, just long enough
    // for contactTest to run.
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(
        btTransform(btQuaternion(rotation.x, rotation.y, rotation.z, rotation.w),
                    btVector3(centre.x, centre.y, centre.z)));
    BodyContacts contacts(&probe, own, out);
    QueryBroadphase::Scope bodies(broadphase_, QueryBroadphase::Kind::Bodies);
    world_->contactTest(&probe, contacts);
    return out;
}

void WalkWorld::report_still_obstacles(GroundObstacles& into) const {
    if (!scene_) return;
    for (auto* box : scene_->all<BoxCollider>()) {
        // A collider attached to a rigid body may move, so its footprint would not stay true.
        if (box->is_trigger() || !box->is_active_and_enabled() || box->attached_rigid_body())
            continue;
        const SceneObject& o = box->object();
        // A mirrored (negative) scale does no harm: the loop below tries both signs of each half
        // extent and reaches the same eight corners.
        Vec3 half = scale(box->size(), o.lossy_scale()) * 0.5f;
        Vec3 centre = o.transform_point(box->center());
        Quat r = o.rotation();
        Vec3 lo = centre, hi = centre;
        // The three bits of i choose the signs of x, y and z: i = 5 is +x, -y, +z. For a turned
        // box the result is the upright box around it: half extents 1 and 0.5 on the ground,
        // turned 45 degrees, give about 1.06 each way.
        for (int i = 0; i < 8; ++i) {
            Vec3 corner{(i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y,
                        (i & 4) ? half.z : -half.z};
            Vec3 p = centre + r * corner;
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        }
        // A kerb with its top at 0.15 and a sign with its underside at 2.5 are passed over; a wall
        // from 0 to 3 is kept.
        if (hi.y <= kKnee || lo.y >= kHead) continue;
        into.block({lo.x, lo.z, hi.x, hi.z});
    }
}

}  // namespace engine
