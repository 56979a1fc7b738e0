#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/registry.h"

namespace engine {

class Component;
class Scene;
class Engine;

// Where an object is drawn when that is not its pose: a body the physics moves in fixed steps is
// drawn between its last two steps, so a 50 Hz step shows no judder in a 60 Hz frame. The
// component that sets itself as an object's drawn pose clears it when it goes.
class DrawnPose {
  public:
    virtual Vec3 drawn_position() const = 0;
    virtual Quat drawn_rotation() const = 0;

  protected:
    ~DrawnPose() = default;
};

// A node of a scene: name, tag, active flag, transform and components. Objects are created and
// owned by their Scene; hold them through Ref<SceneObject> or a raw pointer that lives no longer
// than the frame.
class SceneObject : public Tracked {
  public:
    SceneObject(Scene& scene, std::string name);
    ~SceneObject();

    std::string name;
    std::string tag;

    Scene& scene() const { return *scene_; }
    Engine& engine() const;

    // Activation. Deactivating runs on_disable on every enabled component below and ends their
    // timed sequences; activating runs awake (once) and on_enable.
    bool active_self() const { return active_self_; }
    bool active_in_hierarchy() const { return active_in_hierarchy_; }
    void set_active(bool active);
    bool destroyed() const { return destroyed_; }
    // Destroyed, or due to be at the end of this frame (itself or a parent): physics events and
    // other callbacks stop reaching it at once.
    bool being_destroyed() const;

    // Transform. Local values are relative to the parent; world values compose the parents'.
    // Every write goes through a setter, which stamps the change (below).
    const Vec3& local_position() const { return local_position_; }
    const Quat& local_rotation() const { return local_rotation_; }
    const Vec3& local_scale() const { return local_scale_; }
    void set_local_position(Vec3 local) {
        local_position_ = local;
        stamp_change();
    }
    void set_local_rotation(Quat local) {
        local_rotation_ = local;
        stamp_change();
    }
    void set_local_scale(Vec3 local) {
        local_scale_ = local;
        stamp_change();
    }

    Vec3 position() const;
    void set_position(Vec3 world);
    Quat rotation() const;
    void set_rotation(Quat world);
    void set_euler(Vec3 world_degrees) { set_rotation(Quat::euler(world_degrees)); }
    Vec3 lossy_scale() const;
    Vec3 transform_point(Vec3 local) const;
    Vec3 inverse_transform_point(Vec3 world) const;

    // Change stamps, so that whoever caches what is derived from objects (physics, drawing) need
    // not look at objects nothing touched. A write of the local pose, a new parent, a new child
    // or a collider's new shape stamps the object with the scene's clock; a consumer keeps the
    // mark of its last look (Scene::mark_changes_seen) and asks:
    //   changed_since(m): this object itself (its local pose, its colliders' shapes);
    //   chain_changed_since(m): this object or one of its parents, i.e. its world pose may differ;
    //   subtree_changed_since(m): this object or anything below it, removals included.
    // The answers may be true for a write of an equal value; never false after a change.
    bool changed_since(std::uint64_t mark) const { return stamp_ > mark; }
    bool chain_changed_since(std::uint64_t mark) const {
        for (const SceneObject* o = this; o; o = o->parent_)
            if (o->stamp_ > mark) return true;
        return false;
    }
    bool subtree_changed_since(std::uint64_t mark) const { return subtree_stamp_ > mark; }
    // For changes the object cannot see itself (a collider's shape field).
    void stamp_change();

    SceneObject* parent() const { return parent_; }
    // keep_world: the object keeps its world pose (recomputing its local values).
    void set_parent(SceneObject* parent, bool keep_world = true);
    const std::vector<SceneObject*>& children() const { return children_; }
    SceneObject* child(std::size_t i) const {
        return i < children_.size() ? children_[i] : nullptr;
    }
    SceneObject* find_child(std::string_view name) const;       // direct children only
    SceneObject* find_descendant(std::string_view path) const;  // "a/b/c"
    std::string path() const;                                   // from the root, "/"-separated

    // Components. On a live object outside instantiate, awake and on_enable run inside add, before
    // the caller sets any field: spawn new objects through Scene::instantiate.
    template <class T, class... Args>
    T& add(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        attach(std::move(owned));
        if constexpr (requires { typename T::registered_as; }) {
            using R = typename T::registered_as;
            static_cast<Registry<R>&>(registry_slot(typeid(R), &Registry<R>::make))
                .add(static_cast<R&>(ref));
        }
        return ref;
    }
    template <class T>
    T* get() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    T* get_in_children() const {  // this object first, then depth first
        if (auto* t = get<T>()) return t;
        for (auto* c : children_)
            if (auto* t = c->get_in_children<T>()) return t;
        return nullptr;
    }
    template <class T>
    void collect_in_children(std::vector<T*>& out, bool include_inactive = true) const {
        if (!include_inactive && !active_self_) return;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (auto* c : children_) c->collect_in_children(out, include_inactive);
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    const DrawnPose* drawn_pose() const { return drawn_pose_; }
    void set_drawn_pose(const DrawnPose* source) { drawn_pose_ = source; }

  private:
    friend class Scene;
    void attach(std::unique_ptr<Component> component);
    RegistryBase& registry_slot(std::type_index type, std::unique_ptr<RegistryBase> (*make)());
    // Re-derives active_in_hierarchy for this subtree and runs the hooks of what changed.
    void refresh_activation();
    void detach_from_parent();
    // Marks this object's subtree and its parents' as changed (not the object itself).
    void stamp_subtree();

    // The parent and the local pose first and together: physics reads both of every piece of
    // scenery each step.
    SceneObject* parent_ = nullptr;
    Vec3 local_position_{};
    Quat local_rotation_{};
    Vec3 local_scale_{1, 1, 1};
    std::uint64_t stamp_ = 0;          // the scene's clock at this object's last change
    std::uint64_t subtree_stamp_ = 0;  // the latest stamp_ in its subtree (never below a child's)
    Scene* scene_;
    bool active_self_ = true;
    bool active_in_hierarchy_ = true;
    bool destroyed_ = false;
    bool under_construction_ = false;  // made by a running instantiate: hooks wait for its end
    bool destroy_requested_ = false;
    std::vector<SceneObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    const DrawnPose* drawn_pose_ = nullptr;
};

}  // namespace engine
