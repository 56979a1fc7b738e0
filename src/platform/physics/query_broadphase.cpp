/*
 * Answers Bullet's box and ray queries by the base class's tree walk or, while a Scope has set
 * kind_, by narrower paths. createProxy, destroyProxy and setAabb still pass everything on to the
 * trees, and on the way keep two pieces of side state true: the list of body proxies and a version
 * number that rises when scenery may have entered new space. rayTest relies on both, testing
 * bodies from the list and skipping the scenery walk when a remembered box of the current version
 * encloses the ray. The scope, the remembered boxes and the walk's stack are plain members changed
 * by queries, so queries must not run at the same time on several threads.
 */
#include "platform/physics/query_broadphase.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <LinearMath/btAabbUtil2.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

namespace {

// How far past a look the box kept for its next looks reaches, widest first: a car moves a
// fraction of a metre a step, so a few metres last it many steps.
constexpr float kClearReach[][3] = {{4, 0.25f, 4}, {1, 0.25f, 1}};

// The client pointer is cast unchecked, so proxies may be created here only with a
// btCollisionObject as their user pointer.
const btCollisionObject* object_of(const btBroadphaseProxy* proxy) {
    return static_cast<const btCollisionObject*>(proxy->m_clientObject);
}

btDbvtVolume grown(const btDbvtVolume& v, float x, float y, float z) {
    const btVector3 by(x, y, z);
    return btDbvtVolume::FromMM(v.Mins() - by, v.Maxs() + by);
}

// The trees' test of a leaf against a ray, as their walk makes it.
bool ray_meets(const btDbvtNode* leaf, const btVector3& from, const btBroadphaseRayCallback& ray,
               const btVector3& aabbMin, const btVector3& aabbMax) {
    // Growing the leaf by the swept box lets the box be tested as a point: a leaf spanning 4 to 6
    // on one axis and a box of -1 to 1 give 3 to 7.
    btVector3 bounds[2] = {leaf->volume.Mins() - aabbMax, leaf->volume.Maxs() - aabbMin};
    btScalar tmin = 1;
    return btRayAabb2(from, ray.m_rayDirectionInverse, ray.m_signs, bounds, tmin, 0,
                      ray.m_lambda_max);
}

}  // namespace

// A null broadphase makes the scope do nothing, so callers need no branch. The key is only
// compared and hashed, never dereferenced.
QueryBroadphase::Scope::Scope(QueryBroadphase* broadphase, Kind kind, const void* key)
    : broadphase_(broadphase) {
    if (!broadphase_) return;
    broadphase_->kind_ = kind;
    broadphase_->key_ = key;
}

// Resets to All rather than to the earlier kind, so an inner scope would end the outer one's
// narrowing too early.
QueryBroadphase::Scope::~Scope() {
    if (!broadphase_) return;
    broadphase_->kind_ = Kind::All;
    broadphase_->key_ = nullptr;
}

bool QueryBroadphase::is_body(const btBroadphaseProxy* proxy) {
    return btRigidBody::upcast(object_of(proxy)) != nullptr;
}

// Tests the mask bit for Bullet's default group, which is 1: a mask of 5 passes, while a mask of 4
// or 32 does not.
bool QueryBroadphase::seen_by_solid_queries(const btBroadphaseProxy* proxy) {
    return (proxy->m_collisionFilterMask & btBroadphaseProxy::DefaultFilter) != 0;
}

// The base call comes first because is_body reads the client object from the finished proxy. Any
// proxy that is not a body raises the version, since it may stand inside a remembered box.
btBroadphaseProxy* QueryBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax,
                                                int shapeType, void* userPtr,
                                                int collisionFilterGroup, int collisionFilterMask,
                                                btDispatcher* dispatcher) {
    btBroadphaseProxy* proxy =
        btDbvtBroadphase::createProxy(aabbMin, aabbMax, shapeType, userPtr, collisionFilterGroup,
                                      collisionFilterMask, dispatcher);
    if (is_body(proxy))
        bodies_.push_back(static_cast<btDbvtProxy*>(proxy));
    else
        ++scenery_version_;
    return proxy;
}

// The type test reads the proxy and its collision object, so both must still be alive here, and
// the base call that frees the proxy has to come last.
void QueryBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    // Scenery taken away leaves every clear box clear.
    if (is_body(proxy)) std::erase(bodies_, static_cast<btDbvtProxy*>(proxy));
    btDbvtBroadphase::destroyProxy(proxy, dispatcher);
}

void QueryBroadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin,
                              const btVector3& aabbMax, btDispatcher* dispatcher) {
    auto* p = static_cast<btDbvtProxy*>(proxy);
    if (is_body(p) || !seen_by_solid_queries(p)) {
        btDbvtBroadphase::setAabb(proxy, aabbMin, aabbMax, dispatcher);
        return;
    }
    // A copy is needed because the base call changes the leaf. Leaf volumes are compared, not the
    // boxes passed in, because the trees may store a wider volume and scenery_in tests against
    // that. Scenery shrinking from 0..2 to 0.5..1.5 leaves the version alone; moving to 1..3
    // raises it, as 2..3 is newly occupied.
    const btDbvtVolume before = p->leaf->volume;
    btDbvtBroadphase::setAabb(proxy, aabbMin, aabbMax, dispatcher);
    if (!before.Contain(p->leaf->volume)) ++scenery_version_;
}

void QueryBroadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                               btBroadphaseAabbCallback& callback) {
    // Only Bodies is narrowed for box queries; under Solids they still walk the trees and visit
    // triggers too, leaving the callback to filter them.
    if (kind_ != Kind::Bodies) {
        btDbvtBroadphase::aabbTest(aabbMin, aabbMax, callback);
        return;
    }
    const btDbvtVolume bounds = btDbvtVolume::FromMM(aabbMin, aabbMax);
    for (btDbvtProxy* p : bodies_)
        if (Intersect(p->leaf->volume, bounds)) callback.process(p);
}

void QueryBroadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo,
                              btBroadphaseRayCallback& rayCallback, const btVector3& aabbMin,
                              const btVector3& aabbMax) {
    if (kind_ == Kind::All) {
        btDbvtBroadphase::rayTest(rayFrom, rayTo, rayCallback, aabbMin, aabbMax);
        return;
    }
    btDbvtVolume around;
    const bool bounded = box_of_line(rayFrom, rayTo, rayCallback, aabbMin, aabbMax, around);
    // The box is a cheap first cut before the exact ray test. When the line could not be boxed,
    // the ray test alone decides, so no body is lost.
    for (btDbvtProxy* p : bodies_)
        if ((!bounded || Intersect(p->leaf->volume, around)) &&
            ray_meets(p->leaf, rayFrom, rayCallback, aabbMin, aabbMax))
            rayCallback.process(p);
    if (kind_ != Kind::Solids) return;
    // The scenery: nothing to do when a clear box of the looker's holds the whole line, else a
    // walk of the trees for the scenery the line meets.
    if (bounded) {
        // Different keys can share a slot and then overwrite each other, which costs a fresh
        // search but gives no wrong answer because the key is compared. An unused slot holds
        // version 0 and the counter starts at 1, so it never matches.
        ClearBox& memo = clear_[slot_of(key_)];
        if (memo.key == key_ && memo.version == scenery_version_ && memo.box.Contain(around))
            return;
        btDbvtVolume box;
        // Success proves that no scenery touches the line's own box, so the walk can be skipped on
        // this look as well. On failure the old memo stays, still valid for its version.
        if (clear_box_around(around, box)) {
            memo = {key_, scenery_version_, box};
            return;
        }
    }
    struct Leaves : btDbvt::ICollide {
        btBroadphaseRayCallback* callback = nullptr;
        void Process(const btDbvtNode* leaf) override {
            auto* p = static_cast<btBroadphaseProxy*>(leaf->data);
            // Bodies were already offered from the list above, so passing them again here would
            // report them twice.
            if (!is_body(p) && seen_by_solid_queries(p)) callback->process(p);
        }
    } leaves;
    leaves.callback = &rayCallback;
    // The walk borrows its stack from the base class, so one must exist before index 0 is used.
    if (m_rayTestStacks.size() == 0) m_rayTestStacks.resize(1);
    for (btDbvt& set : m_sets)
        set.rayTestInternal(set.m_root, rayFrom, rayTo, rayCallback.m_rayDirectionInverse,
                            rayCallback.m_signs, rayCallback.m_lambda_max, aabbMin, aabbMax,
                            m_rayTestStacks[0], leaves);
}

// Every leaf the trees' test lets through lies within this box of the line: the test keeps t in
// [0, lambda_max] along the unit direction whose inverse it holds, so the box is only sound
// while those describe the line from -> to (and a swept box, aabbMin/Max, is not covered).
bool QueryBroadphase::box_of_line(const btVector3& from, const btVector3& to,
                                  const btBroadphaseRayCallback& ray, const btVector3& aabbMin,
                                  const btVector3& aabbMax, btDbvtVolume& out) {
    // The conditions are phrased so that NaN fails them and the caller falls back to the full
    // walk. A zero length is refused before it can divide below. For a 10 m line, m_lambda_max may
    // differ by 0.0011 at most.
    const btVector3 line = to - from;
    const btScalar length = line.length();
    if (!aabbMin.isZero() || !aabbMax.isZero() || !std::isfinite(length) || !(length > 0) ||
        !(std::fabs(ray.m_lambda_max - length) <= 1e-4f * (1 + length)))
        return false;
    for (int k = 0; k < 3; ++k) {
        const btScalar d = line[k] / length, inv = ray.m_rayDirectionInverse[k];
        const bool along =
            inv == btScalar(BT_LARGE_FLOAT) ? std::fabs(d) < 1e-6f : std::fabs(inv * d - 1) < 1e-3f;
        if (!along) return false;
    }
    const btScalar span = std::max({std::fabs(from.x()), std::fabs(from.y()), std::fabs(from.z()),
                                    std::fabs(to.x()), std::fabs(to.y()), std::fabs(to.z())});
    // Float rounding grows with distance from the origin, so the padding does too: 0.01 near it,
    // 0.06 at a coordinate of 500.
    const btScalar pad = 0.01f + 1e-4f * span;
    btVector3 lo = from, hi = from;
    lo.setMin(to);
    hi.setMax(to);
    out = btDbvtVolume::FromMM(lo - btVector3(pad, pad, pad), hi + btVector3(pad, pad, pad));
    return true;
}

std::size_t QueryBroadphase::slot_of(const void* key) {
    // Objects lie a few hundred bytes apart: the address's low bits say little.
    const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(key));
    // Keeps the top 8 bits of the product, giving a slot from 0 to 255, always within clear_. A
    // null key lands in slot 0.
    return static_cast<std::size_t>(((bits >> 4) * 0x9e3779b97f4a7c15ull) >> (64 - kSlotBits));
}

bool QueryBroadphase::scenery_in(const btDbvtVolume& box) {
    for (const btDbvt& set : m_sets) {
        if (!set.m_root) continue;
        // The stack is a member so that its memory is reused between calls; assign drops whatever
        // an early return left behind.
        stack_.assign(1, set.m_root);
        while (!stack_.empty()) {
            const btDbvtNode* node = stack_.back();
            stack_.pop_back();
            // A parent's volume encloses its children, so a miss here rules out the whole branch.
            if (!Intersect(node->volume, box)) continue;
            if (node->isinternal()) {
                stack_.push_back(node->childs[0]);
                stack_.push_back(node->childs[1]);
                continue;
            }
            const auto* p = static_cast<const btBroadphaseProxy*>(node->data);
            if (!is_body(p) && seen_by_solid_queries(p)) return true;
        }
    }
    return false;
}

bool QueryBroadphase::clear_box_around(const btDbvtVolume& segment, btDbvtVolume& out) {
    // A segment box of x 0..10 and z 0..2 is tried first as -4..14 and -4..6, then as -1..11 and
    // -1..3, and last as it is. A wider box serves more later looks.
    for (const auto& reach : kClearReach) {
        btDbvtVolume box = grown(segment, reach[0], reach[1], reach[2]);
        if (!scenery_in(box)) {
            out = box;
            return true;
        }
    }
    if (scenery_in(segment)) return false;
    out = segment;
    return true;
}

}  // namespace engine
