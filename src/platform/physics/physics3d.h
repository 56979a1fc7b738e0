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

    std::size_t collider_count() const { return colliders_.size() - gaps_; }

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
    struct Registered;
    struct Placement;
    struct ParentSeen;
    void resync(Registered& r, ParentSeen* parent);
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
    // Each registered collider, in registration order, with what the last step found of it.
    // Scenery is compared with this every step to find what moved: kept apart from the
    // colliders themselves so the scan reads it in one sweep.
    struct Placement {  // an object's local pose, or its parent's world pose
        Vec3 position{};
        Quat rotation{};
        Vec3 scale{1, 1, 1};
    };
    // The common shapes' keys are read straight from their fields by the scan: a virtual call
    // per piece per step was a good part of its cost.
    enum class ShapeKind : std::uint8_t { Other, Box, Capsule, Sphere };
    static ShapeKind kind_of(const Collider& c);
    static Collider::ShapeKey key_of(const Collider& c, ShapeKind kind);
    // A parent of scenery as the scan last found it. Its version goes up whenever its world
    // pose is found changed, so each piece compares one number, not the parent's pose.
    struct ParentSeen {
        Placement pose{};
        std::uint32_t version = 0;
        // The parent it was last found to be: its change stamps may be read while this lives.
        std::weak_ptr<void> alive;
    };
    // Pieces last found under `parent` (entries from `first` on) need no look when nothing in
    // the parent's subtree or chain changed since the last scan.
    bool untouched(const Registered& first, std::uint64_t since) const;
    // `known` is the parent's entry when the caller has it at hand (entries never move).
    ParentSeen& look_at(const SceneObject& parent, ParentSeen* known);
    struct Registered {
        Collider* collider = nullptr;
        const SceneObject* parent = nullptr;  // the parent it was last synced under
        ParentSeen* seen = nullptr;           // that parent's entry in parents_
        std::uint32_t parent_version = 0;     // and that parent's version then
        ShapeKind kind = ShapeKind::Other;
        bool part = false;    // a part of a body's compound shape: synced with its body
        bool synced = false;  // the fields below describe its current Bullet state
        bool trigger = false;
        std::array<float, 4> shape_key{};
        Placement local{};
    };
    std::vector<Registered> colliders_;
    // Beside each entry, what the scan needs to pass over it without reading it: kPassed for a
    // part of a body (synced with its body), the parent's address for scenery synced under a
    // parent, kLook for anything else. Eight bytes an entry, so a still city is a short sweep.
    static constexpr std::uintptr_t kLook = 0, kPassed = 1;
    std::vector<std::uintptr_t> scan_keys_;
    void rekey(const Registered& r);
    std::size_t gaps_ = 0;  // entries of removed colliders (no collider), not yet closed
    void close_gaps();
    // For an entry that starts a run under a parent: the index just past the run. Worked out
    // again only after a key changed (still scenery changes no key).
    std::vector<std::size_t> run_ends_;
    bool runs_stale_ = true;
    void find_runs();
    std::uint64_t scanned_ = 0;  // the scene's change mark at the last scan of scenery
    // By address, for the world's life: a parent destroyed and another made at its address
    // only costs the new one's pieces a second look.
    std::unordered_map<const SceneObject*, ParentSeen> parents_;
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
