/*
 * Ties colliders to the physics world and builds their Bullet shapes. A collider joins the world
 * when enabled and leaves it when disabled or destroyed; while it is registered, a change of shape
 * stamps its object. Each make_shape takes the scale as an argument and works it into the
 * dimensions or vertices, so the shape comes out at its final size.
 */
#include "platform/physics/colliders.h"

#include <algorithm>
#include <cmath>

#include "platform/core/scene.h"
#include "platform/physics/bullet_math.h"
#include "platform/physics/physics3d.h"

namespace engine {

Collider::Collider() = default;

Collider::~Collider() {
    // Covers a collider destroyed while still registered.
    if (world_) world_->remove(*this);
}

Vec3 Collider::world_center() const {
    return object().transform_point(center_);
}

void Collider::on_enable() {
    scene().system<PhysicsWorld>().add(*this);
}

void Collider::on_disable() {
    if (world_) world_->remove(*this);
}

void Collider::shape_changed() {
    // Unregistered, it is read afresh when it joins the world.
    if (world_) object().stamp_change();
}

namespace {
float largest(Vec3 v) {
    return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)});
}
float component(Vec3 v, int axis) {
    return std::abs(axis == 0 ? v.x : axis == 2 ? v.z : v.y);
}
}  // namespace

std::unique_ptr<btCollisionShape> BoxCollider::make_shape(Vec3 s) const {
    Vec3 half{std::abs(size_.x * s.x) / 2, std::abs(size_.y * s.y) / 2,
              std::abs(size_.z * s.z) / 2};
    auto shape = std::make_unique<btBoxShape>(to_bt(half));
    // Thin boxes (a wall, a floor plate) keep a margin that fits inside them.
    float smallest = std::min({half.x, half.y, half.z});
    // Half extents of 0.5 keep the full 0.04, while a plate with a half thickness of 0.02 gets
    // 0.01.
    shape->setMargin(std::min(0.04f, std::max(0.001f, smallest * 0.5f)));
    return shape;
}

std::unique_ptr<btCollisionShape> SphereCollider::make_shape(Vec3 s) const {
    // A sphere cannot stretch, so the largest axis scale sets its radius; the minimum keeps a zero
    // radius or scale from giving an empty shape.
    return std::make_unique<btSphereShape>(std::max(0.001f, std::abs(radius_) * largest(s)));
}

std::unique_ptr<btCollisionShape> CapsuleCollider::make_shape(Vec3 s) const {
    int axis = std::clamp(direction_, 0, 2);
    Vec3 across = s;
    (axis == 0 ? across.x : axis == 1 ? across.y : across.z) = 0;
    float r = std::max(0.001f, std::abs(radius_) * largest(across));
    float length = std::abs(height_) * component(s, axis);
    // The height includes both round caps, while Bullet wants only the straight part between them:
    // height 2 with radius 0.5 leaves 1. A height below the two radii leaves 0, which is a sphere.
    float cylinder = std::max(0.0f, length - 2 * r);
    if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
    if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
    return std::make_unique<btCapsuleShape>(r, cylinder);
}

void MeshCollider::set_mesh(std::vector<Vec3> vertices, std::vector<int> triangles) {
    vertices_ = std::move(vertices);
    triangles_ = std::move(triangles);
    ++revision_;
    shape_changed();
}

namespace {
// The triangle arrays Bullet reads in place, owned by the shape built on them.
struct MeshData {
    std::vector<btScalar> points;
    std::vector<int> indices;
    // Holds pointers into the two vectors, so it must stay declared after them: members are built
    // in declaration order.
    btTriangleIndexVertexArray array;
    MeshData(std::vector<btScalar> p, std::vector<int> i)
        : points(std::move(p)),
          indices(std::move(i)),
          array(static_cast<int>(indices.size() / 3), indices.data(), 3 * sizeof(int),
                static_cast<int>(points.size() / 3), points.data(), 3 * sizeof(btScalar)) {}
};
// MeshData comes first among the bases so that the arrays exist before Bullet builds its tree from
// them and are released only after the shape is gone.
struct OwnedMeshShape : private MeshData, public btBvhTriangleMeshShape {
    OwnedMeshShape(std::vector<btScalar> p, std::vector<int> i)
        : MeshData(std::move(p), std::move(i)), btBvhTriangleMeshShape(&array, true) {}
};
}  // namespace

std::unique_ptr<btCollisionShape> MeshCollider::make_shape(Vec3 s) const {
    std::vector<btScalar> points;
    points.reserve(vertices_.size() * 3);
    for (Vec3 v : vertices_) {
        Vec3 p = scale(v, s);
        points.insert(points.end(), {p.x, p.y, p.z});
    }
    // Only whole triangles whose corners exist: a bad index must not reach Bullet.
    std::vector<int> indices;
    const int count = static_cast<int>(vertices_.size());
    for (std::size_t t = 0; t + 2 < triangles_.size(); t += 3) {
        int i0 = triangles_[t], i1 = triangles_[t + 1], i2 = triangles_[t + 2];
        // A bad triangle is dropped on its own and the rest of the mesh still collides.
        if (std::min({i0, i1, i2}) < 0 || std::max({i0, i1, i2}) >= count) continue;
        indices.insert(indices.end(), {i0, i1, i2});
    }
    if (indices.empty()) return nullptr;  // nothing to collide with
    return std::make_unique<OwnedMeshShape>(std::move(points), std::move(indices));
}

}  // namespace engine
