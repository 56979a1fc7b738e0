#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/scene.h"
#include "platform/physics/colliders.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/still_scenery_cache.h"

class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btSequentialImpulseConstraintSolver;
class btDiscreteDynamicsWorld;
class btCollisionObject;

namespace engine {

class QueryBroadphase;

struct RaycastHit {
    Collider* collider = nullptr;
    Vec3 point{};
    Vec3 normal{};
    float distance = 0;
    SceneObject& object() const { return collider->object(); }
};

// The 3D physics of one scene: scene.system<PhysicsWorld>(), stepped in the fixed-step stage.
//
// Each fixed step, after the components' fixed_update: the world reads the poses of kinematic
// bodies, of moved scenery and of triggers from their objects (fixed_sync), steps Bullet once by
// the fixed time step and writes dynamic bodies' poses back (fixed_step), then delivers the
// contact events gathered in the step (fixed_events).
//
// Events. When collider C meets trigger T, T's object hears trigger-enter(C) and the object of
// C's rigid body (C's own object if it has no body) hears trigger-enter(T); a trigger attached
// to a body is heard by its own object and by the body's object. Trigger-stay follows on every
// later step while they overlap, trigger-exit once when they part. Two solid colliders that
// start touching, at least one of them on a dynamic body, give collision-enter to each side's
// body object (or collider object) with the other collider. Every enabled component of an
// active object hears its object's events, in component order. An object deactivated or
// destroyed while events are delivered hears nothing further, and a collider switched off or
// destroyed ends its contacts without an exit.
class PhysicsWorld : public SceneSystem {
  public:
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;

    static constexpr float kFixedStep = 0.02f;
    static constexpr float kUnlimited = std::numeric_limits<float>::infinity();

    // The three parts of a fixed step, run by the engine in this order.
    void fixed_sync(float dt) override;  // poses of kinematic bodies, scenery and triggers in
    void fixed_step(float dt) override;  // Bullet's step; dynamic poses out; contacts gathered
    void fixed_events() override;        // the gathered contact events delivered

    Vec3 gravity() const { return gravity_; }
    void set_gravity(Vec3 g);

    // The first collider along the ray (direction of any length), within max_distance. Triggers
    // are passed through unless asked for. A collider around the origin is not hit.
    std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float max_distance = kUnlimited,
                                      bool hit_triggers = false) const;

    // Bullet itself, for packages (a vehicle's ray-cast action). Solid scenery and bodies answer
    // Bullet's default ray and sweep filter; triggers do not.
    btDiscreteDynamicsWorld& bullet() { return *world_; }
    // Its broadphase, for queries that can be narrowed to bodies or solids.
    QueryBroadphase& broadphase() { return *broadphase_; }

    std::size_t collider_count() const { return scenery_.count(); }

    // Collision filter groups of our objects, for packages that cast their own rays.
    enum Group : int {
        kQueryGroup = 1,  // Bullet's default filter group: solids only
        kStaticGroup = 2,
        kBodyGroup = 4,
        kStaticTriggerGroup = 8,
        kBodyTriggerGroup = 16,
        kTriggerQueryGroup = 32,  // rays that also see triggers
    };

  private:
    friend class Collider;
    friend class RigidBody;

    void add(Collider& c);
    void remove(Collider& c);
    void add(RigidBody& b);
    void remove(RigidBody& b);

    RigidBody* nearest_body(const Collider& c) const;
    void attach(Collider& c);  // builds the Bullet side for the collider's current owner
    void detach(Collider& c);
    void attach_part(RigidBody& b, Collider& c);
    void detach_part(RigidBody& b, Collider& c);
    void refresh_body(RigidBody& b);  // re-enters the world after its shape or mode changed
    void rebuild_standalone(Collider& c);
    void join_group(Collider& c, const SceneObject& parent);
    void leave_group(Collider& c);
    void forget_pairs(const Collider& c);

    void sync();
    using ParentSeen = StillSceneryCache::ParentSeen;
    void resync(StillSceneryCache::Entry& e, ParentSeen* parent);
    void sweep(RigidBody& b);
    void write_back();
    void gather();
    void deliver();

    Scene* scene_;
    Vec3 gravity_{0, -9.81f, 0};
    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<QueryBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;

    std::uint64_t next_id_ = 1;
    // Each registered collider with what the last step found of it: scenery is compared with
    // this every step to find what moved.
    StillSceneryCache scenery_;
    std::vector<RigidBody*> bodies_;
    // Solid scenery by parent object: the pieces of a block are one Bullet object of many
    // shapes, so Bullet's own per-object work and its broadphase scale with blocks, not pieces.
    std::map<const SceneObject*, std::unique_ptr<SceneryGroup>> groups_;
    std::vector<SceneryGroup*> moved_groups_;  // bounds to refresh after the scenery scan

    // Contacts by the pair of collider ids (smaller first), so events go out in a stable order.
    struct Contact {
        Collider* a = nullptr;
        Collider* b = nullptr;
        bool trigger = false;
        Collision on_a, on_b;  // collision details as each side sees them
    };
    using PairKey = std::pair<std::uint64_t, std::uint64_t>;
    std::map<PairKey, Contact> touching_;
    enum class Kind { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter };
    struct Event {
        Kind kind;
        Ref<Collider> a, b;
        std::uint64_t a_id = 0, b_id = 0;  // a collider switched off and on again is a new one
        Collision on_a, on_b;
    };
    std::vector<Event> events_;
};

}  // namespace engine
