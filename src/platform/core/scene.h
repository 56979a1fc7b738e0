#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/scene_object.h"

namespace engine {

class Engine;
class Scene;

// Per-scene machinery that lives and dies with the scene (physics worlds, UI bookkeeping). A
// system takes part in the frame (engine.h) by overriding the hooks of the stages it needs. For
// each hook, every system runs it before any system runs the next one, so a physics system's
// sync, step and delivery each see the others' results of the same fixed step.
class SceneSystem {
  public:
    virtual ~SceneSystem() = default;
    // Once a frame, after the frame's input was read and before its fixed steps: what the
    // player does reaches this frame's physics (the driving controls).
    virtual void after_input() {}
    // Once per fixed step, after every component's fixed_update, in this order:
    virtual void fixed_sync(float /*dt*/) {}  // e.g. kinematic bodies take their transforms
    virtual void fixed_step(float /*dt*/) {}  // e.g. the physics step, gathering contacts
    virtual void fixed_events() {}            // e.g. delivery of the gathered contact events
    // After every component's update, and after every component's late_update.
    virtual void update() {}
    virtual void late_update() {}
};

// A builder fills a fresh scene with its objects; see content/.
using SceneBuilder = std::function<void(Scene&)>;
// A template builds a copy of an object into a scene (effects, coins, walkers, block pictures):
// it creates the objects, adds their components and sets their fields. Through instantiate, no
// hook of what it builds runs before it returns.
using Template = std::function<SceneObject&(Scene&, SceneObject* parent)>;

class Scene {
  public:
    Scene(Engine& engine, int index);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    int index() const { return index_; }
    Engine& engine() const { return *engine_; }

    // Builders and templates make objects with create. At run time, spawn through instantiate.
    SceneObject& create(std::string name, SceneObject* parent = nullptr);
    // The one way to spawn at run time: the template builds its whole subtree (objects,
    // components, fields, nested instantiates), then awake and on_enable run for everything it
    // made that is active, in creation order, as when a scene's build finishes. Start follows
    // before the object's first fixed step or update.
    SceneObject& instantiate(const Template& t, SceneObject* parent = nullptr);
    // The same for a single new object named `name` that `fill` dresses.
    SceneObject& instantiate(std::string name, const std::function<void(SceneObject&)>& fill,
                             SceneObject* parent = nullptr);
    // Destroying is deferred to the end of the frame, or to `delay` seconds of game time later.
    void destroy(SceneObject& object, double delay = 0);

    // Lookups. find and find_with_tag see active objects only, as the game expects.
    SceneObject* find(std::string_view name) const;
    SceneObject* find_including_inactive(std::string_view name) const;
    SceneObject* find_path(std::string_view path) const;  // "Root/child/grandchild"
    SceneObject* find_with_tag(std::string_view tag) const;
    std::vector<SceneObject*> find_all_with_tag(std::string_view tag) const;
    std::vector<SceneObject*> find_all_named(std::string_view name) const;
    const std::vector<SceneObject*>& roots() const { return roots_; }
    // Depth-first in hierarchy order (the drawing order: later is on top).
    void for_each_object(const std::function<void(SceneObject&)>& visit) const;
    // The registry of a registered component type (registry.h): cheap to walk every frame.
    template <class T>
    const Registry<T>& registry() {
        return static_cast<Registry<T>&>(registry_slot(typeid(T), &Registry<T>::make));
    }
    // The same without making it: none while no component of T was ever added.
    template <class T>
    const Registry<T>* find_registry() const {
        auto it = registries_.find(std::type_index(typeid(T)));
        return it == registries_.end() ? nullptr
                                       : static_cast<const Registry<T>*>(it->second.get());
    }
    // Every component of type T, active or not, in hierarchy order: a scan of every object, for
    // tools, automation and tests; what runs every frame uses a registry.
    template <class T>
    std::vector<T*> all() const {
        std::vector<T*> out;
        for (auto* r : roots_) r->collect_in_children(out);
        return out;
    }

    template <class S>
    S& system() {
        const std::size_t kind = system_kind<S>();
        if (kind < systems_by_kind_.size() && systems_by_kind_[kind])
            return static_cast<S&>(*systems_by_kind_[kind]);
        auto& slot = systems_[std::type_index(typeid(S))];
        if (!slot) {
            slot = std::make_unique<S>(*this);
            system_order_.push_back(slot.get());
        }
        if (systems_by_kind_.size() <= kind) systems_by_kind_.resize(kind + 1, nullptr);
        systems_by_kind_[kind] = slot.get();
        return static_cast<S&>(*slot);
    }
    template <class S>
    S* find_system() const {
        const std::size_t kind = system_kind<S>();
        return kind < systems_by_kind_.size() ? static_cast<S*>(systems_by_kind_[kind]) : nullptr;
    }

    // Frame steps, called by the engine in the documented order.
    void finish_build();
    void run_starts();
    void run_fixed_updates();
    void run_updates();
    void run_late_updates();
    // A scene is ready once it has run its first whole frame: its start steps are done.
    bool ready() const { return frames_run_ > 0; }
    std::uint64_t frames_run() const { return frames_run_; }
    void count_frame() { ++frames_run_; }
    void flush_destroys(double game_time);
    bool building() const { return building_; }

    // The mark of a look at the objects' change stamps (SceneObject::changed_since and the
    // like): every change after this call is stamped later than the mark it returns.
    std::uint64_t mark_changes_seen() { return change_clock_++; }

  private:
    friend class SceneObject;
    friend class Component;
    void register_component(Component& c);
    RegistryBase& registry_slot(std::type_index type, std::unique_ptr<RegistryBase> (*make)());
    void remove_root(SceneObject& o);
    void add_root(SceneObject& o);
    void destroy_now(SceneObject& o);
    void collect_subtree(SceneObject& o, std::vector<SceneObject*>& out);
    // Awake and on_enable of the active components in `components_` from `first` on that have
    // not woken (the end of a build or of an instantiate).
    void wake_from(std::size_t first);
    bool constructing() const { return instantiate_depth_ > 0; }

    Engine* engine_;
    int index_;
    bool building_ = true;
    int instantiate_depth_ = 0;
    std::vector<SceneObject*> under_construction_;  // made by the running instantiate
    std::uint64_t frames_run_ = 0;
    std::uint64_t change_clock_ = 1;  // what a change is stamped with now
    bool tearing_down_ = false;
    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<SceneObject*> roots_;
    std::vector<Component*> components_;  // creation order: the update order
    // The same order, less what cannot take part: components yet to start, and, per per-frame
    // hook, those whose hook may do something (not found to be the empty default).
    std::vector<Component*> unstarted_;
    std::vector<Component*> fixed_updaters_, updaters_, late_updaters_;
    void run_hook(std::vector<Component*>& list, void (Component::*hook)(), unsigned char idle);
    struct PendingDestroy {
        Ref<SceneObject> object;
        double due;
    };
    std::vector<PendingDestroy> pending_destroys_;
    std::unordered_map<std::type_index, std::unique_ptr<SceneSystem>> systems_;
    std::vector<SceneSystem*> system_order_;
    // The same systems by a number per system type, given on its first use: components look
    // systems up every frame, and a look-up by type name costs a hash and a string compare.
    static std::size_t next_system_kind();
    template <class S>
    static std::size_t system_kind() {
        static const std::size_t kind = next_system_kind();
        return kind;
    }
    std::vector<SceneSystem*> systems_by_kind_;
    std::unordered_map<std::type_index, std::unique_ptr<RegistryBase>> registries_;

  public:
    const std::vector<SceneSystem*>& systems() const { return system_order_; }
};

}  // namespace engine
