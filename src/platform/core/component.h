#pragma once

#include <functional>
#include <string>

#include "platform/core/ref.h"
#include "platform/core/sequence.h"

namespace engine {

class SceneObject;
class Scene;
class Engine;
class Collider;
struct Collision;

// A behaviour attached to a scene object. Hooks run in the one-frame order documented in
// engine.h; a component's awake and on_enable run when its object is (or becomes) active.
class Component : public Tracked {
  public:
    Component() = default;
    virtual ~Component() = default;

    SceneObject& object() const { return *object_; }
    Scene& scene() const;
    Engine& engine() const;

    bool enabled() const { return enabled_; }
    void set_enabled(bool enabled);
    // Active and enabled: the component gets its updates.
    bool is_active_and_enabled() const;

    // Delayed calls: run one of this component's own operations after `seconds` of game time.
    // They keep running while the object is inactive and die with it.
    template <class C>
    void invoke(void (C::*operation)(), double seconds) {
        C* self = static_cast<C*>(this);
        schedule_call([self, operation] { (self->*operation)(); }, seconds);
    }
    void cancel_invokes();

    // Timed sequences: run until their first wait now, then resumed by the scheduler. They end
    // when this component's object is deactivated or destroyed.
    void start_sequence(Sequence sequence);
    void stop_sequences();

  protected:
    virtual void awake() {}
    virtual void on_enable() {}
    virtual void start() {}
    // The per-frame hooks. Left as they are, they do nothing, and the scene stops calling them
    // for this component (so an override must not call these defaults).
    virtual void update() { idle_hooks_ |= kIdleUpdate; }
    // After every component's update: cameras and followers that track what moved in update.
    virtual void late_update() { idle_hooks_ |= kIdleLateUpdate; }
    virtual void fixed_update() { idle_hooks_ |= kIdleFixedUpdate; }
    virtual void on_disable() {}
    virtual void on_destroy() {}

  public:
    // Physics events, called by the physics systems.
    virtual void on_trigger_enter(Collider&) {}
    virtual void on_trigger_stay(Collider&) {}
    virtual void on_trigger_exit(Collider&) {}
    virtual void on_collision_enter(const Collision&) {}

  private:
    friend class SceneObject;
    friend class Scene;
    void schedule_call(std::function<void()> call, double seconds);

    SceneObject* object_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabled_hook_ran_ = false;  // on_enable ran and on_disable has not since
    // The per-frame hooks found to be the empty defaults.
    static constexpr unsigned char kIdleFixedUpdate = 1, kIdleUpdate = 2, kIdleLateUpdate = 4;
    unsigned char idle_hooks_ = 0;
};

}  // namespace engine
