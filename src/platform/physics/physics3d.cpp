#include "platform/physics/physics3d.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <typeinfo>

#include "platform/core/scene_object.h"
#include "platform/physics/bullet_math.h"
#include "platform/physics/query_broadphase.h"

namespace engine {

namespace {

constexpr int kAll = -1;
constexpr int kStaticMask = PhysicsWorld::kBodyGroup | PhysicsWorld::kBodyTriggerGroup |
                            PhysicsWorld::kQueryGroup | PhysicsWorld::kTriggerQueryGroup;
constexpr int kStaticTriggerMask =
    PhysicsWorld::kBodyGroup | PhysicsWorld::kBodyTriggerGroup | PhysicsWorld::kTriggerQueryGroup;
constexpr int kBodyTriggerMask = PhysicsWorld::kStaticGroup | PhysicsWorld::kBodyGroup |
                                 PhysicsWorld::kStaticTriggerGroup |
                                 PhysicsWorld::kBodyTriggerGroup | PhysicsWorld::kTriggerQueryGroup;

// Contact points closer than this start a contact; once started, it lasts while the
// manifold keeps a point within kKeepContact, so resting bodies do not flicker in and out.
constexpr float kStartContact = 0.001f;
constexpr float kKeepContact = 0.02f;

// Bullet user index of our collision objects: what the user pointer points at.
constexpr int kColliderObject = 1;
constexpr int kBodyObject = 2;
constexpr int kGroupObject = 3;

bool same_pose(Vec3 p, Quat q, Vec3 p2, Quat q2) {
    return p == p2 && q.w == q2.w && q.x == q2.x && q.y == q2.y && q.z == q2.z;
}

// Bit for bit: cheaper than float by float, and a value read back unchanged is always the same
// (a NaN included; a -0 written over 0 only costs a second look).
template <class T>
bool same_bits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// A rigid body's frame: its object's pose moved to the centre of mass.
btTransform body_frame(const WorldPose& p, Vec3 center_of_mass) {
    return to_bt(p.position + p.rotation * center_of_mass, p.rotation);
}

// A collider's own frame in world space: its object's pose moved to its centre.
btTransform collider_frame(const WorldPose& p, Vec3 center) {
    return to_bt(p.position + p.rotation * scale(p.scale, center), p.rotation);
}

}  // namespace

// Solid scenery under one parent: one static collision object, a compound of the pieces'
// shapes at their world frames (the object itself stays at the origin). Child i is pieces[i].
struct SceneryGroup {
    const SceneObject* parent = nullptr;  // the key it is filed under; never read through
    btCompoundShape shape;
    btCollisionObject object;
    std::vector<Collider*> pieces;
    bool moved = false;
};

namespace {

Collider* collider_of(const btCollisionObject* o, int part) {
    if (o->getUserIndex() == kColliderObject) return static_cast<Collider*>(o->getUserPointer());
    if (o->getUserIndex() == kGroupObject) {
        const auto& pieces = static_cast<const SceneryGroup*>(o->getUserPointer())->pieces;
        if (part >= 0 && static_cast<std::size_t>(part) < pieces.size())
            return pieces[static_cast<std::size_t>(part)];
        return pieces.size() == 1 ? pieces[0] : nullptr;
    }
    if (o->getUserIndex() != kBodyObject) return nullptr;
    const auto* body = static_cast<const RigidBody*>(o->getUserPointer());
    const auto& parts = body->colliders();
    if (part >= 0 && static_cast<std::size_t>(part) < parts.size())
        return parts[static_cast<std::size_t>(part)];
    return parts.size() == 1 ? parts[0] : nullptr;
}

// What moved is paired with what it may touch once per step, after every move is in, rather
// than at each move: the walkers and traffic of a town move dozens of objects every step.
std::unique_ptr<QueryBroadphase> make_broadphase() {
    auto b = std::make_unique<QueryBroadphase>();
    b->m_deferedcollide = true;
    return b;
}

Vec3 velocity_at(const Collider& c, const btVector3& point) {
    RigidBody* b = c.attached_rigid_body();
    if (!b || !b->bullet_body()) return {};
    const btRigidBody& body = *b->bullet_body();
    return from_bt(body.getVelocityInLocalPoint(point - body.getCenterOfMassPosition()));
}

}  // namespace

PhysicsWorld::PhysicsWorld(Scene& scene)
    : scene_(&scene),
      config_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(config_.get())),
      broadphase_(make_broadphase()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                       solver_.get(), config_.get())) {
    world_->setGravity(to_bt(gravity_));
    // Scenery sleeps: only what moves gets its bounds refreshed each step.
    world_->setForceUpdateAllAabbs(false);
}

PhysicsWorld::~PhysicsWorld() {
    // Whatever is still registered lets go of the world before it goes.
    for (Collider* c : scenery_.colliders()) {
        if (c->own_object_) world_->removeCollisionObject(c->own_object_.get());
        c->world_ = nullptr;
        c->owner_ = nullptr;
        c->in_compound_ = false;
        c->group_ = nullptr;
    }
    for (auto& [parent, group] : groups_) world_->removeCollisionObject(&group->object);
    for (RigidBody* b : bodies_) {
        if (b->in_world_) world_->removeRigidBody(b->body_.get());
        b->in_world_ = false;
        b->world_ = nullptr;
    }
}

void PhysicsWorld::set_gravity(Vec3 g) {
    gravity_ = g;
    world_->setGravity(to_bt(g));
    for (RigidBody* b : bodies_) b->apply_gravity();
}

// ---- Registration ---------------------------------------------------------------------------

RigidBody* PhysicsWorld::nearest_body(const Collider& c) const {
    for (const SceneObject* o = &c.object(); o; o = o->parent()) {
        for (const auto& component : o->components())
            if (auto* b = dynamic_cast<RigidBody*>(component.get()); b && b->world_ == this)
                return b;
    }
    return nullptr;
}

void PhysicsWorld::add(Collider& c) {
    if (c.world_) return;
    c.world_ = this;
    c.id_ = next_id_++;
    scenery_.add(c);
    c.owner_ = nearest_body(c);
    attach(c);
}

void PhysicsWorld::remove(Collider& c) {
    if (c.world_ != this) return;
    detach(c);
    forget_pairs(c);
    scenery_.remove(c);
    c.world_ = nullptr;
    c.owner_ = nullptr;
    c.id_ = 0;
}

void PhysicsWorld::attach(Collider& c) {
    scenery_.forget(c);
    WorldPose pose = world_pose(c.object());
    c.built_trigger_ = c.is_trigger();
    c.built_key_ = c.shape_key();
    c.built_scale_ = pose.scale;
    c.built_center_ = c.center();
    c.shape_ = c.make_shape(pose.scale);
    if (!c.shape_) return;
    if (c.owner_ && !c.built_trigger_ && !c.static_only()) {
        attach_part(*c.owner_, c);
        return;
    }
    // Meshes stay objects of their own: a contact's index then names a triangle, not a piece.
    const SceneObject* parent = c.object().parent();
    if (!c.owner_ && !c.built_trigger_ && !c.static_only() && parent) {
        join_group(c, *parent);
        return;
    }
    rebuild_standalone(c);
}

void PhysicsWorld::detach(Collider& c) {
    if (c.in_compound_ && c.owner_) detach_part(*c.owner_, c);
    if (c.group_) leave_group(c);
    if (c.own_object_) {
        world_->removeCollisionObject(c.own_object_.get());
        c.own_object_.reset();
    }
    c.shape_.reset();
}

void PhysicsWorld::rebuild_standalone(Collider& c) {
    WorldPose pose = world_pose(c.object());
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(c.shape_.get());
    object->setUserIndex(kColliderObject);
    object->setUserPointer(&c);
    object->setWorldTransform(collider_frame(pose, c.center()));
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (c.built_trigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object->setCollisionFlags(flags);
    int group = kStaticGroup, mask = kStaticMask;
    if (c.built_trigger_ && c.owner_) {
        // Carried by a moving body: it must look for contacts even with sleeping scenery.
        group = kBodyTriggerGroup;
        mask = kBodyTriggerMask;
        object->setActivationState(DISABLE_DEACTIVATION);
    } else {
        if (c.built_trigger_) {
            group = kStaticTriggerGroup;
            mask = kStaticTriggerMask;
        }
        object->setActivationState(ISLAND_SLEEPING);
    }
    c.built_position_ = pose.position;
    c.built_rotation_ = pose.rotation;
    c.built_group_ = group;
    world_->addCollisionObject(object.get(), group, mask);
    c.own_object_ = std::move(object);
}

void PhysicsWorld::join_group(Collider& c, const SceneObject& parent) {
    auto& slot = groups_[&parent];
    const bool fresh = !slot;
    if (fresh) {
        slot = std::make_unique<SceneryGroup>();
        slot->parent = &parent;
        btCollisionObject& o = slot->object;
        o.setCollisionShape(&slot->shape);
        o.setUserIndex(kGroupObject);
        o.setUserPointer(slot.get());
        o.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        o.setActivationState(ISLAND_SLEEPING);
    }
    SceneryGroup& g = *slot;
    WorldPose pose = world_pose(c.object());
    c.child_index_ = g.shape.getNumChildShapes();
    g.shape.addChildShape(collider_frame(pose, c.center()), c.shape_.get());
    g.pieces.push_back(&c);
    c.group_ = &g;
    c.built_position_ = pose.position;
    c.built_rotation_ = pose.rotation;
    c.built_group_ = kStaticGroup;
    if (fresh)
        world_->addCollisionObject(&g.object, kStaticGroup, kStaticMask);
    else
        world_->updateSingleAabb(&g.object);
}

void PhysicsWorld::leave_group(Collider& c) {
    SceneryGroup& g = *c.group_;
    const int index = c.child_index_;
    // Bullet moves the last child into the freed slot; the pieces list follows it.
    g.shape.removeChildShapeByIndex(index);
    const auto i = static_cast<std::size_t>(index);
    g.pieces[i] = g.pieces.back();
    g.pieces[i]->child_index_ = index;
    g.pieces.pop_back();
    c.group_ = nullptr;
    c.child_index_ = -1;
    if (!g.pieces.empty()) {
        g.shape.recalculateLocalAabb();
        world_->updateSingleAabb(&g.object);
        return;
    }
    world_->removeCollisionObject(&g.object);
    std::erase(moved_groups_, &g);
    groups_.erase(g.parent);
}

void PhysicsWorld::attach_part(RigidBody& b, Collider& c) {
    WorldPose body = world_pose(b.object());
    WorldPose part = world_pose(c.object());
    btTransform relative =
        body_frame(body, b.center_of_mass_).inverse() * collider_frame(part, c.center());
    c.child_index_ = b.compound_->getNumChildShapes();
    b.compound_->addChildShape(relative, c.shape_.get());
    b.parts_.push_back(&c);
    c.in_compound_ = true;
    scenery_.set_part(c, true);
    c.built_position_ = part.position;
    c.built_rotation_ = part.rotation;
    refresh_body(b);
}

void PhysicsWorld::detach_part(RigidBody& b, Collider& c) {
    const int index = c.child_index_;
    // Bullet moves the last child into the freed slot; the parts list follows it.
    b.compound_->removeChildShapeByIndex(index);
    const auto i = static_cast<std::size_t>(index);
    b.parts_[i] = b.parts_.back();
    b.parts_[i]->child_index_ = index;
    b.parts_.pop_back();
    c.in_compound_ = false;
    scenery_.set_part(c, false);
    c.child_index_ = -1;
    refresh_body(b);
}

void PhysicsWorld::refresh_body(RigidBody& b) {
    btRigidBody* body = b.body_.get();
    if (b.in_world_) {
        world_->removeRigidBody(body);
        b.in_world_ = false;
    }
    b.compound_->recalculateLocalAabb();
    b.apply_mass();
    // A body with no solid part has no shape to collide with; it waits outside the world.
    if (b.world_ != this || b.parts_.empty()) return;
    world_->addRigidBody(body, kBodyGroup, kAll);
    b.in_world_ = true;
    b.apply_mass();
}

void PhysicsWorld::add(RigidBody& b) {
    if (b.world_) return;
    b.world_ = this;
    bodies_.push_back(&b);
    WorldPose pose = world_pose(b.object());
    btTransform frame = body_frame(pose, b.center_of_mass_);
    b.body_->setWorldTransform(frame);
    b.body_->setInterpolationWorldTransform(frame);
    b.motion_->setWorldTransform(frame);
    b.synced_position_ = pose.position;
    b.synced_rotation_ = pose.rotation;
    b.apply_mass();
    // Colliders already on below it now belong to it.
    std::vector<Collider*> below;
    b.object().collect_in_children(below);
    for (Collider* c : below) {
        if (c->world_ != this || c->owner_ == &b || nearest_body(*c) != &b) continue;
        detach(*c);
        forget_pairs(*c);
        c->owner_ = &b;
        attach(*c);
    }
    refresh_body(b);
}

void PhysicsWorld::remove(RigidBody& b) {
    if (b.world_ != this) return;
    if (b.in_world_) {
        world_->removeRigidBody(b.body_.get());
        b.in_world_ = false;
    }
    b.world_ = nullptr;
    std::erase(bodies_, &b);
    // Its colliders fall to the next body up, or become scenery.
    for (Collider* c : scenery_.colliders()) {
        if (c->owner_ != &b) continue;
        detach(*c);
        forget_pairs(*c);
        c->owner_ = nearest_body(*c);
        attach(*c);
    }
}

void PhysicsWorld::forget_pairs(const Collider& c) {
    std::erase_if(touching_,
                  [&](const auto& entry) { return entry.second.a == &c || entry.second.b == &c; });
}

// ---- The step -------------------------------------------------------------------------------

void PhysicsWorld::fixed_sync(float) {
    sync();
}

void PhysicsWorld::fixed_step(float dt) {
    world_->stepSimulation(dt, 0);
    write_back();
    gather();
}

void PhysicsWorld::fixed_events() {
    deliver();
}

void PhysicsWorld::sync() {
    for (RigidBody* b : bodies_) {
        WorldPose pose = world_pose(b->object());
        btTransform frame = body_frame(pose, b->center_of_mass_);
        if (b->kinematic_) {
            // Bullet reads this at the start of the step and derives the velocity of the move.
            b->motion_->setWorldTransform(frame);
            if (!b->in_world_) b->body_->setWorldTransform(frame);
            // One that only stands in the way is put there: no move, so no velocity to push.
            if (!b->pushes_bodies_) b->body_->setInterpolationWorldTransform(frame);
        } else if (!same_pose(pose.position, pose.rotation, b->synced_position_,
                              b->synced_rotation_)) {
            // A script moved a dynamic body: it jumps there and keeps its velocity.
            b->body_->setWorldTransform(frame);
            b->body_->setInterpolationWorldTransform(frame);
            b->motion_->setWorldTransform(frame);
            b->body_->activate(true);
        }
        b->synced_position_ = pose.position;
        b->synced_rotation_ = pose.rotation;
        b->previous_position_ = pose.position;
        b->previous_rotation_ = pose.rotation;
        b->stepped_ = true;
        b->step_start_ = from_bt(b->body_->getWorldTransform().getOrigin());

        // Parts that moved within the body, changed shape or became triggers.
        bool moved_part = false;
        for (std::size_t i = 0; i < b->parts_.size(); ++i) {
            Collider* c = b->parts_[i];
            WorldPose part = world_pose(c->object());
            if (c->is_trigger() != c->built_trigger_ || c->shape_key() != c->built_key_ ||
                part.scale != c->built_scale_) {
                detach(*c);
                forget_pairs(*c);
                attach(*c);
                i = static_cast<std::size_t>(-1);  // the parts list was reordered: start over
                continue;
            }
            btTransform relative = frame.inverse() * collider_frame(part, c->center());
            const btTransform& current = b->compound_->getChildTransform(c->child_index_);
            if (!(relative.getOrigin() - current.getOrigin()).fuzzyZero() ||
                (relative.getRotation() - current.getRotation()).length2() > 1e-10f) {
                b->compound_->updateChildTransform(c->child_index_, relative, false);
                moved_part = true;
            }
        }
        if (moved_part) {
            b->compound_->recalculateLocalAabb();
            if (b->in_world_) world_->updateSingleAabb(b->body_.get());
        }
    }

    // Most scenery stands still: the cache hands on only what may have changed.
    scenery_.scan(*scene_,
                  [this](StillSceneryCache::Entry& e, ParentSeen* parent) { resync(e, parent); });
    for (SceneryGroup* g : moved_groups_) {
        g->shape.recalculateLocalAabb();
        world_->updateSingleAabb(&g->object);
        g->moved = false;
    }
    moved_groups_.clear();
}

// Scenery whose pose or shape changed since the last step (or that is new): moved, or rebuilt.
void PhysicsWorld::resync(StillSceneryCache::Entry& r, ParentSeen* parent) {
    Collider* c = r.collider;
    const SceneObject& o = c->object();
    const StillSceneryCache::Placement local{o.local_position(), o.local_rotation(),
                                             o.local_scale()};
    const bool trigger = c->is_trigger();
    const Collider::ShapeKey key = StillSceneryCache::key_of(*c, r.kind);
    WorldPose pose{local.position, local.rotation, local.scale};
    if (parent) {
        const StillSceneryCache::Placement& p = parent->pose;
        pose = under({p.position, p.rotation, p.scale}, pose);
    }
    if (trigger != c->built_trigger_ || key != c->built_key_ || pose.scale != c->built_scale_ ||
        !same_bits(c->center(), c->built_center_)) {
        detach(*c);
        forget_pairs(*c);
        attach(*c);
        return;
    }
    if (!c->own_object_ && !c->group_) {
        scenery_.forget(*c);
        return;
    }
    scenery_.found(r, local, parent, trigger, key);
    if (same_pose(pose.position, pose.rotation, c->built_position_, c->built_rotation_)) return;
    c->built_position_ = pose.position;
    c->built_rotation_ = pose.rotation;
    if (SceneryGroup* g = c->group_) {
        // The group's bounds are worked out once, after the scan, however many pieces moved.
        g->shape.updateChildTransform(c->child_index_, collider_frame(pose, c->center()), false);
        if (!g->moved) moved_groups_.push_back(g);
        g->moved = true;
        return;
    }
    c->own_object_->setWorldTransform(collider_frame(pose, c->center()));
    world_->updateSingleAabb(c->own_object_.get());
}

namespace {
// The first solid in the way of a sphere swept along a step, ignoring the body itself and
// whatever the sphere moves away from.
struct SweepHit : btCollisionWorld::ClosestConvexResultCallback {
    SweepHit(const btCollisionObject* self, const btVector3& from, const btVector3& to)
        : ClosestConvexResultCallback(from, to), me(self), motion(to - from) {}
    const btCollisionObject* me;
    btVector3 motion;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return o != me && o->hasContactResponse() &&
               ClosestConvexResultCallback::needsCollision(proxy);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool in_world) override {
        btVector3 normal =
            in_world ? r.m_hitNormalLocal
                     : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (normal.dot(motion) >= 0) return 1;
        return ClosestConvexResultCallback::addSingleResult(r, in_world);
    }
};
}  // namespace

// Bullet sweeps only bodies of a single convex shape; ours are compounds, so the sweep is ours:
// a step that carried the centre further than the body's sweep threshold is cut short where a
// sphere inside the body first meets a solid, and the next step's contact stops the body there.
void PhysicsWorld::sweep(RigidBody& b) {
    btRigidBody& body = *b.body_;
    const float threshold = body.getCcdMotionThreshold();
    if (threshold <= 0) return;
    btTransform end = body.getWorldTransform();
    btVector3 from = to_bt(b.step_start_), to = end.getOrigin();
    if ((to - from).length2() <= threshold * threshold) return;
    btSphereShape probe(body.getCcdSweptSphereRadius());
    SweepHit hit(&body, from, to);
    hit.m_collisionFilterGroup = kQueryGroup;
    hit.m_collisionFilterMask = kStaticGroup | kBodyGroup;
    btTransform start(end.getRotation(), from);
    world_->convexSweepTest(&probe, start, end, hit);
    if (!hit.hasHit()) return;
    end.setOrigin(from.lerp(to, hit.m_closestHitFraction));
    body.setWorldTransform(end);
    body.setInterpolationWorldTransform(end);
    world_->updateSingleAabb(&body);
}

void PhysicsWorld::write_back() {
    for (RigidBody* b : bodies_) {
        if (b->kinematic_ || !b->in_world_ || !b->body_->isActive()) continue;
        sweep(*b);
        const btTransform& frame = b->body_->getWorldTransform();
        Quat rotation = from_bt(frame.getRotation());
        Vec3 position = from_bt(frame.getOrigin()) - rotation * b->center_of_mass_;
        SceneObject& o = b->object();
        o.set_rotation(rotation);
        o.set_position(position);
        // Read back what the object now says, so the next step sees no script move.
        WorldPose pose = world_pose(o);
        b->synced_position_ = pose.position;
        b->synced_rotation_ = pose.rotation;
    }
}

void PhysicsWorld::gather() {
    std::map<PairKey, Contact> now;
    const int manifolds = dispatcher_->getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold* manifold = dispatcher_->getManifoldByIndexInternal(m);
        const btCollisionObject* o0 = manifold->getBody0();
        const btCollisionObject* o1 = manifold->getBody1();
        for (int p = 0; p < manifold->getNumContacts(); ++p) {
            const btManifoldPoint& point = manifold->getContactPoint(p);
            Collider* c0 = collider_of(o0, point.m_index0);
            Collider* c1 = collider_of(o1, point.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            // A body does not meet its own parts and triggers.
            if (c0->owner_ && c0->owner_ == c1->owner_) continue;
            const bool trigger = c0->built_trigger_ || c1->built_trigger_;
            if (!trigger) {
                auto dynamic = [](const Collider* c) {
                    return c->owner_ && !c->owner_->kinematic_;
                };
                if (!dynamic(c0) && !dynamic(c1)) continue;
            }
            const bool swap = c1->id_ < c0->id_;
            const PairKey key = swap ? PairKey{c1->id_, c0->id_} : PairKey{c0->id_, c1->id_};
            const float limit = touching_.count(key) ? kKeepContact : kStartContact;
            const float distance = point.getDistance();
            if (distance > limit) continue;
            auto [it, fresh] = now.try_emplace(key);
            Contact& contact = it->second;
            if (!fresh) continue;  // the first close point describes the contact
            Collider* a = swap ? c1 : c0;
            Collider* b = swap ? c0 : c1;
            contact.a = a;
            contact.b = b;
            contact.trigger = trigger;
            // The normal points from body 1 towards body 0.
            const btVector3& at = point.getPositionWorldOnB();
            Vec3 towards0 = from_bt(point.m_normalWorldOnB);
            Vec3 v0 = velocity_at(*c0, at), v1 = velocity_at(*c1, at);
            Collision on0{c1, c1->owner_, from_bt(at), towards0, v0 - v1};
            Collision on1{c0, c0->owner_, from_bt(at), -towards0, v1 - v0};
            contact.on_a = swap ? on1 : on0;
            contact.on_b = swap ? on0 : on1;
        }
    }

    events_.clear();
    auto event = [&](Kind kind, const Contact& c) {
        events_.push_back(
            {kind, Ref<Collider>(c.a), Ref<Collider>(c.b), c.a->id_, c.b->id_, c.on_a, c.on_b});
    };
    auto before = touching_.begin();
    auto after = now.begin();
    // Both maps are sorted by pair: walk them together for a stable order of events.
    while (before != touching_.end() || after != now.end()) {
        if (after == now.end() || (before != touching_.end() && before->first < after->first)) {
            if (before->second.trigger) event(Kind::TriggerExit, before->second);
            ++before;
        } else if (before == touching_.end() || after->first < before->first) {
            event(after->second.trigger ? Kind::TriggerEnter : Kind::CollisionEnter, after->second);
            ++after;
        } else {
            if (after->second.trigger) event(Kind::TriggerStay, after->second);
            ++before;
            ++after;
        }
    }
    touching_ = std::move(now);
}

namespace {

bool can_hear(const SceneObject& o) {
    return o.active_in_hierarchy() && !o.being_destroyed();
}

// The objects that hear about a collider's contacts: a trigger's own object and its body's;
// a solid collider's body, or the collider's own object when it has none.
std::vector<SceneObject*> listeners(const Collider& c) {
    std::vector<SceneObject*> out;
    RigidBody* body = c.attached_rigid_body();
    if (c.is_trigger() || !body) out.push_back(&c.object());
    if (body && (out.empty() || out[0] != &body->object())) out.push_back(&body->object());
    return out;
}

}  // namespace

void PhysicsWorld::deliver() {
    // Handlers may switch colliders off, deactivate or destroy objects: every call checks again.
    auto alive = [](const Ref<Collider>& c, std::uint64_t id) {
        Collider* p = c.get();
        return p && p->id_ == id && can_hear(p->object());
    };
    for (const Event& e : events_) {
        // The trigger side hears first.
        bool a_first = e.kind == Kind::CollisionEnter || e.a.get() == nullptr ||
                       e.a->built_trigger_ || !(e.b.get() && e.b->built_trigger_);
        const Ref<Collider>& first = a_first ? e.a : e.b;
        const Ref<Collider>& second = a_first ? e.b : e.a;
        const std::uint64_t first_id = a_first ? e.a_id : e.b_id;
        const std::uint64_t second_id = a_first ? e.b_id : e.a_id;
        const Collision& on_first = a_first ? e.on_a : e.on_b;
        const Collision& on_second = a_first ? e.on_b : e.on_a;
        if (!alive(first, first_id) || !alive(second, second_id)) continue;

        auto tell = [&](const Ref<Collider>& hearer, std::uint64_t hearer_id,
                        const Ref<Collider>& other, std::uint64_t other_id,
                        const Collision& collision) {
            if (!alive(hearer, hearer_id)) return;
            for (SceneObject* o : listeners(*hearer)) {
                Ref<SceneObject> object(o);
                for (std::size_t i = 0; object && i < object->components().size(); ++i) {
                    if (!can_hear(*object) || !alive(other, other_id)) return;
                    Component& c = *object->components()[i];
                    if (!c.is_active_and_enabled()) continue;
                    switch (e.kind) {
                        case Kind::TriggerEnter:
                            c.on_trigger_enter(*other);
                            break;
                        case Kind::TriggerStay:
                            c.on_trigger_stay(*other);
                            break;
                        case Kind::TriggerExit:
                            c.on_trigger_exit(*other);
                            break;
                        case Kind::CollisionEnter:
                            c.on_collision_enter(collision);
                            break;
                    }
                }
            }
        };
        tell(first, first_id, second, second_id, on_first);
        tell(second, second_id, first, first_id, on_second);
    }
    events_.clear();
}

// ---- Queries --------------------------------------------------------------------------------

namespace {
struct ClosestHit : btCollisionWorld::ClosestRayResultCallback {
    using ClosestRayResultCallback::ClosestRayResultCallback;
    int part = -1;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const int kind = o->getUserIndex();
        return (kind == kColliderObject || kind == kBodyObject || kind == kGroupObject) &&
               ClosestRayResultCallback::needsCollision(proxy);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normal_in_world) override {
        part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(r, normal_in_world);
    }
};
}  // namespace

std::optional<RaycastHit> PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float max_distance,
                                                bool hit_triggers) const {
    Vec3 d = normalized(direction);
    if (d == Vec3{} || !(max_distance > 0)) return std::nullopt;
    // Bullet needs an end point: "unlimited" reaches well past any level.
    const float reach = std::min(max_distance, 100000.0f);
    btVector3 from = to_bt(origin), to = to_bt(origin + d * reach);
    ClosestHit hit(from, to);
    hit.m_collisionFilterGroup = hit_triggers ? kTriggerQueryGroup : kQueryGroup;
    hit.m_collisionFilterMask = kAll;
    world_->rayTest(from, to, hit);
    if (!hit.hasHit()) return std::nullopt;
    Collider* c = collider_of(hit.m_collisionObject, hit.part);
    if (!c) return std::nullopt;
    return RaycastHit{c, from_bt(hit.m_hitPointWorld), from_bt(hit.m_hitNormalWorld.normalized()),
                      hit.m_closestHitFraction * reach};
}

}  // namespace engine
