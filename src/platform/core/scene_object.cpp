/*
 * Implements a scene node: its place in the hierarchy, its activation, its transform and its
 * change stamps. Only local values are stored; world values are composed through the parents on
 * each call, and world setters convert back to local ones. Changes to the pose or parent stamp the
 * object and pass a subtree stamp upwards. Changes of activation or parent go through
 * refresh_activation, which first settles the flags of the whole subtree and then runs the
 * component hooks.
 */
#include "platform/core/scene_object.h"

#include <algorithm>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"

namespace engine {

// Both stamps begin at the current clock, so a new object counts as changed for every mark taken
// before it was made.
SceneObject::SceneObject(Scene& scene, std::string object_name)
    : name(std::move(object_name)),
      stamp_(scene.change_clock_),
      subtree_stamp_(scene.change_clock_),
      scene_(&scene) {}

// Defined here because destroying the owned components needs the full Component type, which the
// header only declares.
SceneObject::~SceneObject() = default;

Engine& SceneObject::engine() const {
    return scene_->engine();
}

void SceneObject::attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.object_ = this;
    components_.push_back(std::move(component));
    // Registration comes before awake, so the component is already in the scene's lists when its
    // hooks run. Its typed registry gets it only after attach returns, in add.
    scene_->register_component(c);
    if (!scene_->building() && !under_construction_ && active_in_hierarchy_) {
        c.awoken_ = true;
        c.awake();
        if (c.enabled_ && !c.enabled_hook_ran_ && active_in_hierarchy_) {
            c.enabled_hook_ran_ = true;
            c.on_enable();
        }
    }
}

RegistryBase& SceneObject::registry_slot(std::type_index type,
                                         std::unique_ptr<RegistryBase> (*make)()) {
    return scene_->registry_slot(type, make);
}

bool SceneObject::being_destroyed() const {
    // The parents are checked because a request marks only the object it names; its children carry
    // no mark until destroy_now runs.
    for (const SceneObject* o = this; o; o = o->parent_)
        if (o->destroyed_ || o->destroy_requested_) return true;
    return false;
}

void SceneObject::set_active(bool active) {
    if (active_self_ == active || destroyed_) return;
    active_self_ = active;
    // Below an inactive parent only the object's own flag changes. The refresh then finds no
    // difference and runs no hooks.
    refresh_activation();
}

void SceneObject::refresh_activation() {
    // Snapshot the subtree first: hooks may reshape it.
    std::vector<SceneObject*> subtree;
    std::vector<SceneObject*> stack{this};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        subtree.push_back(o);
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
    }
    std::vector<Ref<SceneObject>> changed;
    for (SceneObject* o : subtree) {
        // Parents come before their children in the snapshot, so the parent's flag is already the
        // new one. Switching off a parent thus turns off a child whose own flag is still on.
        bool now = o->active_self_ && (!o->parent_ || o->parent_->active_in_hierarchy_);
        if (now != o->active_in_hierarchy_) {
            o->active_in_hierarchy_ = now;
            changed.emplace_back(o);
        }
    }
    if (scene_->building()) return;  // hooks run when the build finishes
    for (auto& ref : changed) {
        // Held through Ref, since a hook that ran earlier in this loop may have led to the
        // object's destruction.
        SceneObject* o = ref.get();
        if (!o || o->under_construction_) continue;  // its instantiate wakes it
        // Index loop: a hook may add components.
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            // The flag is read anew for each component. If a hook switches the object back, the
            // remaining components follow the new state.
            if (o->active_in_hierarchy_) {
                if (!o->active_in_hierarchy_) break;
                if (!c.awoken_) {
                    c.awoken_ = true;
                    c.awake();
                }
                if (c.enabled_ && !c.enabled_hook_ran_ && o->active_in_hierarchy_) {
                    c.enabled_hook_ran_ = true;
                    c.on_enable();
                }
            } else {
                // Sequences end even for a disabled component, while on_disable runs only where
                // on_enable ran before.
                c.stop_sequences();
                if (c.enabled_hook_ran_) {
                    c.enabled_hook_ran_ = false;
                    c.on_disable();
                }
            }
        }
    }
}

// ---- Transform ------------------------------------------------------------------------------

Vec3 SceneObject::position() const {
    return parent_ ? parent_->transform_point(local_position_) : local_position_;
}

Quat SceneObject::rotation() const {
    return parent_ ? parent_->rotation() * local_rotation_ : local_rotation_;
}

Vec3 SceneObject::lossy_scale() const {
    // Scales multiply along the chain without regard to rotation, so the result is only
    // approximate for a rotated object under an unevenly scaled parent.
    return parent_ ? engine::scale(parent_->lossy_scale(), local_scale_) : local_scale_;
}

Vec3 SceneObject::transform_point(Vec3 local) const {
    // Scale, then rotation, then offset. With scale 2, no rotation and position x = 1, a local x
    // of 3 becomes 7 in the parent's space.
    Vec3 p = local_position_ + local_rotation_ * engine::scale(local_scale_, local);
    return parent_ ? parent_->transform_point(p) : p;
}

Vec3 SceneObject::inverse_transform_point(Vec3 world) const {
    // Undoes transform_point in reverse order, outermost parent first. In the same example 7 - 1 =
    // 6, and 6 / 2 gives 3 again.
    Vec3 p = parent_ ? parent_->inverse_transform_point(world) : world;
    Vec3 r = local_rotation_.inverse() * (p - local_position_);
    // An axis scaled to zero cannot be inverted; it yields 0 instead of infinity or NaN.
    auto safe = [](float v, float s) { return s != 0 ? v / s : 0.0f; };
    return {safe(r.x, local_scale_.x), safe(r.y, local_scale_.y), safe(r.z, local_scale_.z)};
}

void SceneObject::set_position(Vec3 world) {
    set_local_position(parent_ ? parent_->inverse_transform_point(world) : world);
}

void SceneObject::set_rotation(Quat world) {
    set_local_rotation(parent_ ? parent_->rotation().inverse() * world : world);
}

void SceneObject::stamp_change() {
    // If mark_changes_seen returns 5, the clock moves on to 6. A later write is stamped 6 and
    // counts as changed, while one stamped 5 does not.
    stamp_ = subtree_stamp_ = scene_->change_clock_;
    // From the parent on: this object may have just joined it (a new object, a new parent).
    if (parent_) parent_->stamp_subtree();
}

void SceneObject::stamp_subtree() {
    // Every parent's subtree stamp is at least its children's, so the walk stops at the first
    // object already stamped now: those above it are too.
    const std::uint64_t now = scene_->change_clock_;
    for (SceneObject* o = this; o && o->subtree_stamp_ != now; o = o->parent_)
        o->subtree_stamp_ = now;
}

void SceneObject::set_parent(SceneObject* new_parent, bool keep_world) {
    if (new_parent == parent_ || new_parent == this) return;
    for (SceneObject* p = new_parent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    // World values are read before detaching, while they still compose through the old parent.
    Vec3 world_pos = position();
    Quat world_rot = rotation();
    Vec3 world_scale = lossy_scale();
    detach_from_parent();
    parent_ = new_parent;
    if (parent_)
        parent_->children_.push_back(this);
    else
        scene_->add_root(*this);
    if (keep_world) {
        set_position(world_pos);
        set_rotation(world_rot);
        Vec3 ps = parent_ ? parent_->lossy_scale() : Vec3{1, 1, 1};
        auto safe = [](float v, float s) { return s != 0 ? v / s : 0.0f; };
        // A world scale of 2 under a parent scale of 4 gives a local scale of 0.5.
        set_local_scale(
            {safe(world_scale.x, ps.x), safe(world_scale.y, ps.y), safe(world_scale.z, ps.z)});
    }
    // Needed even when keep_world is false: no setter ran then, yet the world pose may differ
    // under the new parent.
    stamp_change();
    // The new parent may differ in activity from the old one, which can wake or disable this
    // subtree.
    refresh_activation();
}

// Leaves the object neither under a parent nor among the roots. The caller must place it again, as
// set_parent does, or free it, as destroy_now does.
void SceneObject::detach_from_parent() {
    if (parent_) {
        parent_->stamp_subtree();  // its subtree lost this one
        std::erase(parent_->children_, this);
        parent_ = nullptr;
    } else {
        scene_->remove_root(*this);
    }
}

SceneObject* SceneObject::find_child(std::string_view child_name) const {
    for (auto* c : children_)
        if (c->name == child_name) return c;
    return nullptr;
}

SceneObject* SceneObject::find_descendant(std::string_view path) const {
    const SceneObject* at = this;
    // Each round takes one name off the front: "a/b" looks for a, then for b below it. A missing
    // step ends the loop with null, and an empty path gives this object itself.
    while (!path.empty() && at) {
        auto slash = path.find('/');
        at = at->find_child(path.substr(0, slash));
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<SceneObject*>(at);
}

std::string SceneObject::path() const {
    // Siblings may share a name, so a path need not be unique.
    return parent_ ? parent_->path() + "/" + name : name;
}

}  // namespace engine
