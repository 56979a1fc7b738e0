/*
 * Creates, wakes, updates and destroys the objects and components of one scene. Objects are owned
 * by one list; the other lists hold raw pointers into it, so destruction has to empty them first.
 * While the scene builds or an instantiate runs, new components are only recorded, and wake_from
 * later runs their awake and on_enable in creation order. After that run_starts starts what is
 * awake and active, and the per-frame passes call only started components. Destroy requests queue
 * up until flush_destroys takes those that are due.
 */
#include "platform/core/scene.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <unordered_set>

#include "platform/core/component.h"
#include "platform/core/engine.h"

namespace engine {

Scene::Scene(Engine& engine, int index) : engine_(&engine), index_(index) {}

Scene::~Scene() {
    tearing_down_ = true;
    // Every component hears that it goes away, in creation order; then everything is freed.
    for (Component* c : components_) {
        // The flag marks an on_enable that has no on_disable yet. It is cleared before the call,
        // so the pair stays matched even if the hook causes another disable.
        if (c->enabled_hook_ran_) {
            c->enabled_hook_ran_ = false;
            c->on_disable();
        }
    }
    // A second pass, so on_destroy runs only after the whole scene has been disabled and while
    // every component still exists.
    for (Component* c : components_) c->on_destroy();
    components_.clear();
    roots_.clear();
    for (auto& o : objects_) o->children_.clear();
    objects_.clear();
    // Systems go after the objects, so a component's destructor can still reach them. The raw
    // pointers by kind are dropped before their owners.
    systems_by_kind_.clear();
    systems_.clear();
}

// The counter is shared by all scenes, so a system type has the same number in each. A scene that
// lacks some of those types has null gaps in its table.
std::size_t Scene::next_system_kind() {
    static std::atomic<std::size_t> next{0};
    return next++;
}

SceneObject& Scene::create(std::string name, SceneObject* parent) {
    objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
    SceneObject& o = *objects_.back();
    // The mark makes attach hold back awake and on_enable until the outermost instantiate ends.
    if (constructing()) {
        o.under_construction_ = true;
        under_construction_.push_back(&o);
    }
    if (parent) {
        o.parent_ = parent;
        parent->children_.push_back(&o);
        // A child made under an inactive parent starts inactive, so nothing wakes it before the
        // parent is activated.
        o.active_in_hierarchy_ = parent->active_in_hierarchy_;
        o.stamp_change();  // the parent's subtree gained it
    } else {
        roots_.push_back(&o);
    }
    return o;
}

// A component enters every hook list at first. run_hook takes it out of a list once its idle bit
// for that hook is set.
void Scene::register_component(Component& c) {
    components_.push_back(&c);
    unstarted_.push_back(&c);
    fixed_updaters_.push_back(&c);
    updaters_.push_back(&c);
    late_updaters_.push_back(&c);
}

RegistryBase& Scene::registry_slot(std::type_index type, std::unique_ptr<RegistryBase> (*make)()) {
    auto& slot = registries_[type];
    // The caller passes a maker for its own type, so this untyped code can create the right
    // registry on first use.
    if (!slot) slot = make();
    return *slot;
}
void Scene::add_root(SceneObject& o) {
    roots_.push_back(&o);
}
void Scene::remove_root(SceneObject& o) {
    std::erase(roots_, &o);
}

void Scene::destroy(SceneObject& object, double delay) {
    // A delay of 1.5 at game time 12 falls due at 13.5. Zero or a negative delay becomes minus
    // infinity, which the next flush takes whatever the time is.
    double due =
        delay > 0 ? engine_->clock().time + delay : -std::numeric_limits<double>::infinity();
    // Only an immediate request shows in being_destroyed at once. An object with a delay goes on
    // as usual until its time comes.
    if (delay <= 0) object.destroy_requested_ = true;
    pending_destroys_.push_back({Ref<SceneObject>(object), due});
}

void Scene::collect_subtree(SceneObject& o, std::vector<SceneObject*>& out) {
    out.push_back(&o);
    for (auto* c : o.children_) collect_subtree(*c, out);
}

void Scene::destroy_now(SceneObject& root) {
    std::vector<SceneObject*> doomed;
    collect_subtree(root, doomed);
    // The whole subtree is marked before any hook runs, so the hooks' lookups by name or tag skip
    // it and set_active on it does nothing.
    for (SceneObject* o : doomed) o->destroyed_ = true;
    Scheduler& scheduler = engine_->scheduler();
    for (SceneObject* o : doomed) {
        for (auto& c : o->components_) {
            if (c->enabled_hook_ran_) {
                c->enabled_hook_ran_ = false;
                c->on_disable();
            }
            c->on_destroy();
            scheduler.stop(*c);
            scheduler.cancel_calls(*c);
        }
    }
    root.detach_from_parent();
    // The dead are gathered in sets so that each list is filtered in one pass, however large the
    // subtree.
    std::unordered_set<const Component*> dead_components;
    std::unordered_set<const SceneObject*> dead_objects(doomed.begin(), doomed.end());
    for (SceneObject* o : doomed)
        for (auto& c : o->components_) dead_components.insert(c.get());
    auto dead = [&](Component* c) { return dead_components.count(c) > 0; };
    std::erase_if(components_, dead);
    std::erase_if(unstarted_, dead);
    std::erase_if(fixed_updaters_, dead);
    std::erase_if(updaters_, dead);
    std::erase_if(late_updaters_, dead);
    for (auto& [type, registry] : registries_) registry->forget(dead_components);
    // Freed last, when the lists above no longer point at these components. This also ends the
    // objects' tokens, so Refs to them read empty.
    std::erase_if(objects_, [&](const std::unique_ptr<SceneObject>& o) {
        return dead_objects.count(o.get()) > 0;
    });
}

void Scene::flush_destroys(double game_time) {
    if (pending_destroys_.empty()) return;
    std::vector<PendingDestroy> due, later;
    for (auto& p : pending_destroys_) (p.due <= game_time ? due : later).push_back(p);
    // The queue is replaced before anything is destroyed, because on_destroy may call destroy.
    // Such a request lands in the new queue and waits for the next flush.
    pending_destroys_ = std::move(later);
    for (auto& p : due)
        if (SceneObject* o = p.object.get(); o && !o->destroyed_) destroy_now(*o);
}

void Scene::finish_build() {
    // Cleared before waking, so a component that an awake hook adds to an active object wakes at
    // once in attach.
    building_ = false;
    wake_from(0);
}

SceneObject& Scene::instantiate(const Template& t, SceneObject* parent) {
    // With 10 components present, whatever the template adds starts at index 10, and waking begins
    // there. A nested call leaves the waking to the outermost one, whose start index covers its
    // components too.
    const std::size_t first = components_.size();
    ++instantiate_depth_;
    SceneObject* made = nullptr;
    try {
        made = &t(*this, parent);
    } catch (...) {
        --instantiate_depth_;
        throw;
    }
    --instantiate_depth_;
    if (instantiate_depth_ == 0) {
        // The marks go before the waking, so that components added by those hooks are no longer
        // held back.
        for (SceneObject* o : under_construction_) o->under_construction_ = false;
        under_construction_.clear();
        if (!building_) wake_from(first);  // during a build, the build's end wakes it all
    }
    return *made;
}

SceneObject& Scene::instantiate(std::string name, const std::function<void(SceneObject&)>& fill,
                                SceneObject* parent) {
    return instantiate(
        [&](Scene& s, SceneObject* p) -> SceneObject& {
            SceneObject& o = s.create(std::move(name), p);
            if (fill) fill(o);
            return o;
        },
        parent);
}

void Scene::wake_from(std::size_t first) {
    // By index with a fresh size each time, since awake may add components and move the vector's
    // storage.
    for (std::size_t i = first; i < components_.size(); ++i) {
        Component* c = components_[i];
        SceneObject& o = c->object();
        // Components on inactive objects stay asleep until refresh_activation wakes them. Those
        // that attach already woke are passed over.
        if (!o.active_in_hierarchy() || c->awoken_) continue;
        c->awoken_ = true;
        c->awake();
        // Activity is tested again because awake may have switched its own object off.
        if (c->enabled_ && !c->enabled_hook_ran_ && o.active_in_hierarchy()) {
            c->enabled_hook_ran_ = true;
            c->on_enable();
        }
    }
}

void Scene::run_starts() {
    // By index: a start may add components, which start in this same pass.
    bool any = false;
    for (std::size_t i = 0; i < unstarted_.size(); ++i) {
        Component* c = unstarted_[i];
        // A component that is asleep, disabled or inactive stays in the list and is tried again on
        // the next call.
        if (c->started_ || !c->awoken_ || !c->is_active_and_enabled()) continue;
        c->started_ = true;
        any = true;
        c->start();
    }
    // Removal waits until the loop is over, so the indices stay valid while start hooks run.
    if (any) std::erase_if(unstarted_, [](const Component* c) { return c->started_; });
}

void Scene::run_hook(std::vector<Component*>& list, void (Component::*hook)(), unsigned char idle) {
    // Components added by a hook wait for the next frame.
    const std::size_t n = list.size();
    bool any_idle = false;
    // The second bound covers a list that became shorter during a hook.
    for (std::size_t i = 0; i < n && i < list.size(); ++i) {
        Component* c = list[i];
        if (!c->started_ || !c->is_active_and_enabled()) continue;
        (c->*hook)();
        // The bit is read after the call, so one set during the hook takes effect in this pass.
        any_idle = any_idle || (c->idle_hooks_ & idle);
    }
    if (any_idle) std::erase_if(list, [idle](const Component* c) { return c->idle_hooks_ & idle; });
}

void Scene::run_fixed_updates() {
    run_hook(fixed_updaters_, &Component::fixed_update, Component::kIdleFixedUpdate);
}

void Scene::run_updates() {
    run_hook(updaters_, &Component::update, Component::kIdleUpdate);
}

void Scene::run_late_updates() {
    run_hook(late_updaters_, &Component::late_update, Component::kIdleLateUpdate);
}

// ---- Lookups --------------------------------------------------------------------------------

void Scene::for_each_object(const std::function<void(SceneObject&)>& visit) const {
    // Pushed in reverse so that the first root is popped first. Roots A and B, with a1 and a2
    // under A, are visited as A, a1, a2, B. Children are read after the visit, so those the
    // visitor adds are visited too.
    std::vector<SceneObject*> stack(roots_.rbegin(), roots_.rend());
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        visit(*o);
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
    }
}

// Among objects with the same name the earliest created wins, wherever it sits in the hierarchy.
SceneObject* Scene::find(std::string_view name) const {
    for (auto& o : objects_)
        if (o->name == name && o->active_in_hierarchy() && !o->destroyed_) return o.get();
    return nullptr;
}

SceneObject* Scene::find_including_inactive(std::string_view name) const {
    for (auto& o : objects_)
        if (o->name == name && !o->destroyed_) return o.get();
    return nullptr;
}

std::vector<SceneObject*> Scene::find_all_named(std::string_view name) const {
    std::vector<SceneObject*> out;
    for (auto& o : objects_)
        if (o->name == name && !o->destroyed_) out.push_back(o.get());
    return out;
}

// "Root/a/b" splits into the root name "Root" and the rest "a/b". If one root of that name lacks
// the rest, the next is tried. Inactive objects are found as well.
SceneObject* Scene::find_path(std::string_view path) const {
    auto slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (auto* r : roots_) {
        if (r->name != head) continue;
        if (slash == std::string_view::npos) return r;
        if (auto* found = r->find_descendant(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

SceneObject* Scene::find_with_tag(std::string_view tag) const {
    for (auto& o : objects_)
        if (o->tag == tag && o->active_in_hierarchy() && !o->destroyed_) return o.get();
    return nullptr;
}

// Unlike find_all_named, this leaves out inactive objects.
std::vector<SceneObject*> Scene::find_all_with_tag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    for (auto& o : objects_)
        if (o->tag == tag && o->active_in_hierarchy() && !o->destroyed_) out.push_back(o.get());
    return out;
}

}  // namespace engine
