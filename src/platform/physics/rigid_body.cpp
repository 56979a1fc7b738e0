/*
 * Wraps one Bullet rigid body, with its compound shape and motion state, as a scene component. The
 * Bullet body exists from construction on, so setters work before the component is enabled;
 * enabling and disabling enter it into and take it out of the PhysicsWorld. Setters keep their
 * value in a member where it must be applied again, and pass it to Bullet through the apply
 * methods or through the world's refresh_body. While it is dynamic, the body may also supply the
 * object's drawn pose, blended between the last two fixed steps.
 */
#include "platform/physics/rigid_body.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/physics/bullet_math.h"
#include "platform/physics/physics3d.h"

namespace engine {

namespace {
// Holds the pose of a kinematic body for Bullet, which reads it at the start of every step and
// derives the body's velocity from the move (so a platform carries what stands on it).
class PoseState : public btMotionState {
  public:
    void getWorldTransform(btTransform& t) const override { t = pose; }
    // Bullet writes here only for bodies that are neither static nor kinematic, so a step does not
    // overwrite a kinematic pose.
    void setWorldTransform(const btTransform& t) override { pose = t; }
    btTransform pose = btTransform::getIdentity();
};
}  // namespace

RigidBody::RigidBody()
    : compound_(std::make_unique<btCompoundShape>()), motion_(std::make_unique<PoseState>()) {
    // Bullet keeps these raw pointers, so the shape and motion state must outlive body_. No
    // inertia is given yet; apply_mass supplies it.
    btRigidBody::btRigidBodyConstructionInfo info(mass_, motion_.get(), compound_.get());
    body_ = std::make_unique<btRigidBody>(info);
    body_->setUserIndex(2);
    body_->setUserPointer(this);
    body_->setFriction(0.5f);
    body_->setDamping(0.0f, 0.05f);
}

RigidBody::~RigidBody() {
    if (world_) world_->remove(*this);
}

void RigidBody::on_enable() {
    // Without a step since enabling, the previous pose may be stale, so drawing uses the object's
    // own pose until stepped_ is set again.
    stepped_ = false;
    scene().system<PhysicsWorld>().add(*this);
    if (!kinematic_) claim_drawn_pose();
}

void RigidBody::on_disable() {
    if (world_) world_->remove(*this);
    release_drawn_pose();
}

void RigidBody::on_destroy() {
    release_drawn_pose();
}

// The first claimant keeps the slot, and release clears it only for its holder, so repeated
// releases are harmless.
void RigidBody::claim_drawn_pose() {
    if (!object().drawn_pose()) object().set_drawn_pose(this);
}

void RigidBody::release_drawn_pose() {
    if (object().drawn_pose() == this) object().set_drawn_pose(nullptr);
}

bool RigidBody::interpolating() const {
    return stepped_ && !kinematic_ && world_;
}

// The object's pose is the end of the last fixed step, which lies ahead of the frame's time by
// less than a step.
float RigidBody::step_share() const {
    // With time 1.03, fixed_time 1.02 and a step of 0.02 the share is 0.5, halfway from the
    // previous pose to the object's. The clamp prevents extrapolation.
    const Clock& c = engine().clock();
    return static_cast<float>(std::clamp((c.time - c.fixed_time) / c.fixed_delta_time, 0.0, 1.0));
}

Vec3 RigidBody::drawn_position() const {
    if (!interpolating()) return object().position();
    return lerp(previous_position_, object().position(), step_share());
}

Quat RigidBody::drawn_rotation() const {
    if (!interpolating()) return object().rotation();
    return slerp(previous_rotation_, object().rotation(), step_share());
}

void RigidBody::set_mass(float kg) {
    // Bullet treats a mass of 0 as immovable, so zero and negative values become 0.001. A
    // kinematic body keeps the value for when it turns dynamic.
    mass_ = std::max(0.001f, kg);
    apply_mass();
}

void RigidBody::set_kinematic(bool kinematic) {
    if (kinematic_ == kinematic) return;
    // The flag changes first because the steps below read it. Settling then drops old motion, so a
    // body released from kinematic mode starts at rest.
    kinematic_ = kinematic;
    settle();
    stepped_ = false;
    if (kinematic_)
        release_drawn_pose();
    else if (is_active_and_enabled())
        claim_drawn_pose();
    if (world_)
        world_->refresh_body(*this);
    else
        apply_mass();
}

void RigidBody::set_use_gravity(bool on) {
    use_gravity_ = on;
    apply_gravity();
}

void RigidBody::set_continuous(bool on) {
    continuous_ = on;
    apply_ccd();
}

void RigidBody::set_center_of_mass(Vec3 local) {
    // Bullet takes the body's origin as its centre of mass, so a new centre needs the body rebuilt
    // around it, not just a property set. Outside a world only the value is stored.
    center_of_mass_ = local;
    if (world_) world_->refresh_body(*this);
}

void RigidBody::set_damping(float linear, float angular) {
    body_->setDamping(linear, angular);
}

void RigidBody::set_friction(float friction) {
    body_->setFriction(std::max(0.0f, friction));
}

Vec3 RigidBody::velocity() const {
    return from_bt(body_->getLinearVelocity());
}

void RigidBody::set_velocity(Vec3 v) {
    if (kinematic_) return;  // a kinematic body moves only with its object
    body_->setLinearVelocity(to_bt(v));
    // A sleeping body is not simulated, so it has to be woken for the new velocity to show.
    body_->activate(true);
}

Vec3 RigidBody::angular_velocity() const {
    return from_bt(body_->getAngularVelocity());
}

void RigidBody::set_angular_velocity(Vec3 w) {
    if (kinematic_) return;
    body_->setAngularVelocity(to_bt(w));
    body_->activate(true);
}

// Bullet clears forces after its step, so a steady push needs a call every fixed step: 10 N on 2
// kg adds 0.1 m/s per 0.02 s step, whereas an impulse of 10 adds 5 m/s at once.
void RigidBody::add_force(Vec3 newtons) {
    if (kinematic_) return;
    body_->applyCentralForce(to_bt(newtons));
    body_->activate(true);
}

void RigidBody::add_impulse(Vec3 newton_seconds) {
    if (kinematic_) return;
    body_->applyCentralImpulse(to_bt(newton_seconds));
    body_->activate(true);
}

void RigidBody::settle() {
    body_->setLinearVelocity(btVector3(0, 0, 0));
    body_->setAngularVelocity(btVector3(0, 0, 0));
    body_->clearForces();
    // The next kinematic step must not read the freeze as a move.
    body_->setInterpolationWorldTransform(body_->getWorldTransform());
    body_->setInterpolationLinearVelocity(btVector3(0, 0, 0));
    body_->setInterpolationAngularVelocity(btVector3(0, 0, 0));
}

void RigidBody::apply_mass() {
    int flags = body_->getCollisionFlags();
    if (kinematic_) {
        body_->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        // setMassProps also sets or clears Bullet's static flag, so it must follow
        // setCollisionFlags, which would write back the older flags.
        body_->setMassProps(0, btVector3(0, 0, 0));
        // Bullet skips sleeping bodies when it reads kinematic poses, so this one must never
        // sleep.
        body_->setActivationState(DISABLE_DEACTIVATION);
    } else {
        body_->setCollisionFlags(flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        btVector3 inertia(0, 0, 0);
        // An empty compound has no extent to compute from; its inertia stays zero, which Bullet
        // treats as unable to turn.
        if (compound_->getNumChildShapes() > 0) compound_->calculateLocalInertia(mass_, inertia);
        body_->setMassProps(mass_, inertia);
        // Plain setActivationState cannot leave DISABLE_DEACTIVATION, so a formerly kinematic body
        // needs the forced call to be able to sleep again.
        body_->forceActivationState(ACTIVE_TAG);
        body_->activate(true);
    }
    body_->updateInertiaTensor();
    // Gravity comes after the mass because Bullet turns the acceleration into a force using the
    // current mass.
    apply_gravity();
    apply_ccd();
}

void RigidBody::apply_gravity() {
    int flags = body_->getFlags();
    // Without this flag, Bullet would give the body the world's gravity again whenever it is added
    // to the world.
    body_->setFlags(use_gravity_ ? flags & ~BT_DISABLE_WORLD_GRAVITY
                                 : flags | BT_DISABLE_WORLD_GRAVITY);
    btVector3 g = world_ && use_gravity_ ? to_bt(world_->gravity()) : btVector3(0, 0, 0);
    body_->setGravity(g);
    if (!kinematic_) body_->activate(true);
}

void RigidBody::apply_ccd() {
    if (!continuous_ || compound_->getNumChildShapes() == 0) {
        // A threshold of 0 turns Bullet's swept test off.
        body_->setCcdMotionThreshold(0);
        return;
    }
    // Sweep a sphere that fits inside the body whenever a step moves it further than that
    // sphere's radius; larger bodies are caught by the discrete contacts anyway.
    btVector3 lo, hi;
    compound_->getAabb(btTransform::getIdentity(), lo, hi);
    btVector3 extent = hi - lo;
    // A body 2 by 0.5 by 1 m gives 0.5: moves beyond 0.125 m in a step are swept with a sphere of
    // radius 0.2. The 0.01 floor keeps a flat shape's threshold above 0, which would disable the
    // sweep.
    float smallest = std::max(0.01f, extent[extent.minAxis()]);
    body_->setCcdMotionThreshold(smallest * 0.25f);
    body_->setCcdSweptSphereRadius(smallest * 0.4f);
}

}  // namespace engine
