#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

class btCollisionShape;
class btCollisionObject;

namespace engine {

class PhysicsWorld;
class RigidBody;
struct SceneryGroup;

// A 3D collision volume on a scene object, solid or a trigger. It takes part in physics while it
// is enabled on an active object. Its sizes are in the object's own units and scale with it.
//
// A solid collider under a RigidBody (on its own object or on a descendant) is a part of that
// body: a bus is one body made of the colliders on its child objects. A collider with no body
// above it is static scenery that follows its object's transform when a script moves it. A
// trigger never pushes anything; it reports what overlaps it (see PhysicsWorld).
//
// The shape and the trigger flag may be changed at any time; the change takes effect at the next
// fixed step. Their setters stamp the object (SceneObject::stamp_change), so the world need not
// look at scenery that nothing touched.
class Collider : public Component {
  public:
    Collider();
    ~Collider() override;

    bool is_trigger() const { return is_trigger_; }
    void set_trigger(bool trigger) {
        is_trigger_ = trigger;
        shape_changed();
    }
    // The offset of the volume from the object's origin, in its own units.
    const Vec3& center() const { return center_; }
    void set_center(Vec3 offset) {
        center_ = offset;
        shape_changed();
    }

    // The body this collider belongs to (the nearest RigidBody at or above its object), if any.
    RigidBody* attached_rigid_body() const { return owner_; }
    // The volume's world-space centre.
    Vec3 world_center() const;

  protected:
    void on_enable() override;
    void on_disable() override;
    void shape_changed();  // for the setters of a shape's fields

    // The shape at the given world scale (the object's lossy scale), centred on the origin.
    virtual std::unique_ptr<btCollisionShape> make_shape(Vec3 scale) const = 0;
    // The shape's own dimensions, compared every step to see whether the shape needs rebuilding.
    using ShapeKey = std::array<float, 4>;
    virtual ShapeKey shape_key() const = 0;
    // Concave shapes (triangle meshes) cannot be parts of a moving body.
    virtual bool static_only() const { return false; }

  private:
    friend class PhysicsWorld;
    friend class RigidBody;
    friend class StillSceneryCache;

    bool is_trigger_ = false;
    Vec3 center_{};
    // Set by the PhysicsWorld while the collider is registered with it.
    PhysicsWorld* world_ = nullptr;
    std::uint64_t id_ = 0;        // registration order, for a stable event order
    RigidBody* owner_ = nullptr;  // routing: the body whose object hears this collider's events
    bool in_compound_ = false;    // a solid part of owner_'s compound shape
    int child_index_ = -1;        // index within owner_'s or group_'s compound shape
    std::unique_ptr<btCollisionShape> shape_;
    std::unique_ptr<btCollisionObject> own_object_;  // triggers and scenery of its own
    SceneryGroup* group_ = nullptr;                  // solid scenery: a piece of its parent's group
    // What the current Bullet state was built from.
    bool built_trigger_ = false;
    ShapeKey built_key_{};
    Vec3 built_scale_{};
    Vec3 built_center_{};
    Vec3 built_position_{};
    Quat built_rotation_{};
    int built_group_ = 0;
    std::size_t slot_ = 0;  // index of its entry in the world's StillSceneryCache
};

// A box: `size` is its full extent along the object's axes.
class BoxCollider : public Collider {
  public:
    const Vec3& size() const { return size_; }
    void set_size(Vec3 size) {
        size_ = size;
        shape_changed();
    }

  protected:
    std::unique_ptr<btCollisionShape> make_shape(Vec3 scale) const override;
    ShapeKey shape_key() const override { return {size_.x, size_.y, size_.z, 0}; }

  private:
    Vec3 size_{1, 1, 1};
};

// A sphere; scaled by the largest of the object's three scale factors.
class SphereCollider : public Collider {
  public:
    float radius() const { return radius_; }
    void set_radius(float radius) {
        radius_ = radius;
        shape_changed();
    }

  protected:
    std::unique_ptr<btCollisionShape> make_shape(Vec3 scale) const override;
    ShapeKey shape_key() const override { return {radius_, 0, 0, 0}; }

  private:
    float radius_ = 0.5f;
};

// A capsule along one of the object's axes (0 x, 1 y, 2 z); `height` is its whole length, caps
// included (never less than the diameter).
class CapsuleCollider : public Collider {
  public:
    float radius() const { return radius_; }
    float height() const { return height_; }
    int direction() const { return direction_; }
    void set_radius(float radius) {
        radius_ = radius;
        shape_changed();
    }
    void set_height(float height) {
        height_ = height;
        shape_changed();
    }
    void set_direction(int axis) {
        direction_ = axis;
        shape_changed();
    }

  protected:
    std::unique_ptr<btCollisionShape> make_shape(Vec3 scale) const override;
    ShapeKey shape_key() const override {
        return {radius_, height_, static_cast<float>(direction_), 0};
    }

  private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

// A static triangle mesh (terrain, kerbs, ramps): always scenery, never a part of a moving body;
// a mesh under a RigidBody still routes its events to that body's object. Triangles are triples
// of indices into `vertices`; set both through set_mesh.
class MeshCollider : public Collider {
  public:
    void set_mesh(std::vector<Vec3> vertices, std::vector<int> triangles);
    const std::vector<Vec3>& vertices() const { return vertices_; }
    const std::vector<int>& triangles() const { return triangles_; }

  protected:
    std::unique_ptr<btCollisionShape> make_shape(Vec3 scale) const override;
    ShapeKey shape_key() const override { return {static_cast<float>(revision_), 0, 0, 0}; }
    bool static_only() const override { return true; }

  private:
    std::vector<Vec3> vertices_;
    std::vector<int> triangles_;
    int revision_ = 0;
};

// What a collision-enter event tells each side: the other collider and where they touched.
struct Collision {
    Collider* collider = nullptr;     // the other side's collider
    RigidBody* rigid_body = nullptr;  // the other side's body, if it has one
    Vec3 point{};                     // a contact point, in world space
    Vec3 normal{};                    // world normal at the contact, pointing towards this side
    Vec3 relative_velocity{};         // this side's velocity minus the other's at the contact

    SceneObject& object() const { return collider->object(); }
};

}  // namespace engine
