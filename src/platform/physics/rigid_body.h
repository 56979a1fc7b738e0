#pragma once

#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/scene_object.h"

class btRigidBody;
class btCompoundShape;
class btMotionState;

namespace engine {

class Collider;
class PhysicsWorld;

// A body that physics moves (dynamic) or that follows its object's transform (kinematic). Its
// shape is made of the solid colliders on its object and below it (down to any nested body).
//
// Dynamic: gravity and contacts move it, and each fixed step writes its pose back to the object;
// a script that sets the object's pose teleports it (velocity kept). Kinematic: it goes wherever
// the object's world pose says, so a kinematic body parented to a moving platform rides along,
// and pushes dynamic bodies out of its way. Switching kinematic on ("freeze") or off ("release")
// leaves the body at rest where it is.
//
// A dynamic body is its object's drawn pose: it is drawn between the pose before the last fixed
// step and the pose that step left, by the share of the step the frame's time has reached, so a
// knocked cone glides at any frame rate. A kinematic body is drawn where its object is.
class RigidBody : public Component, public DrawnPose {
  public:
    RigidBody();
    ~RigidBody() override;

    float mass() const { return mass_; }
    void set_mass(float kg);
    bool is_kinematic() const { return kinematic_; }
    void set_kinematic(bool kinematic);
    // Whether a kinematic body's moves push the dynamic bodies it meets (a moving platform, a
    // lift: on by default). Off, it stands in their way wherever its object is put but never
    // shoves them: the walking player, who finds its own way round what it meets.
    bool pushes_bodies() const { return pushes_bodies_; }
    void set_pushes_bodies(bool on) { pushes_bodies_ = on; }
    bool use_gravity() const { return use_gravity_; }
    void set_use_gravity(bool on);
    // Continuous collision detection: a fast, small body sweeps its path so it cannot pass
    // through a wall between two steps. On by default.
    bool continuous() const { return continuous_; }
    void set_continuous(bool on);
    // The centre of mass, in the object's own frame (a bus keeps it low so it does not roll).
    Vec3 center_of_mass() const { return center_of_mass_; }
    void set_center_of_mass(Vec3 local);
    void set_damping(float linear, float angular);
    void set_friction(float friction);  // of the body's surface, 0..1 and above

    // World-space velocities; angular velocity in radians per second about each world axis.
    Vec3 velocity() const;
    void set_velocity(Vec3 v);
    Vec3 angular_velocity() const;
    void set_angular_velocity(Vec3 w);
    // A force held for the coming fixed step, and an instant change of momentum.
    void add_force(Vec3 newtons);
    void add_impulse(Vec3 newton_seconds);

    // The Bullet body, for packages that need Bullet itself (a ray-cast vehicle). It exists from
    // the moment the component is created; it is in the world while the component is on and
    // has at least one solid collider.
    btRigidBody* bullet_body() const { return body_.get(); }

    // The solid colliders that make up this body's shape.
    const std::vector<Collider*>& colliders() const { return parts_; }

    // Where to draw the object (and aim a camera at it) this frame. A move since the last step
    // (a script's teleport) is blended in over the coming step.
    Vec3 drawn_position() const override;
    Quat drawn_rotation() const override;
    // The object was put somewhere new (a reset): it is drawn there until the next step rather
    // than blended in from where it was.
    void skip_drawn_blend() { stepped_ = false; }

  protected:
    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;

  private:
    friend class PhysicsWorld;
    void apply_mass();
    void apply_gravity();
    void apply_ccd();
    void settle();  // zero velocities and pending forces
    // Whether the blend is drawn: a dynamic body on, once it has been stepped.
    bool interpolating() const;
    void claim_drawn_pose();
    void release_drawn_pose();
    float step_share() const;  // of the fixed step after the last one, reached by the frame

    float mass_ = 1;
    bool kinematic_ = false;
    bool pushes_bodies_ = true;
    bool use_gravity_ = true;
    bool continuous_ = true;
    Vec3 center_of_mass_{};

    PhysicsWorld* world_ = nullptr;
    bool in_world_ = false;
    std::unique_ptr<btCompoundShape> compound_;
    std::unique_ptr<btMotionState> motion_;
    std::unique_ptr<btRigidBody> body_;
    std::vector<Collider*> parts_;  // aligned with the compound's children
    Vec3 step_start_{};             // centre of mass before the step, for the continuous sweep
    // The pose last written to (dynamic) or read from (kinematic) the object.
    Vec3 synced_position_{};
    Quat synced_rotation_{};
    // The object's world pose at the start of the last step: the other end of the drawn blend.
    Vec3 previous_position_{};
    Quat previous_rotation_{};
    bool stepped_ = false;
};

}  // namespace engine
