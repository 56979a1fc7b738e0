/*
 * Connects a component to its object and the engine: it pairs the enable and disable hooks, and
 * hands delayed calls and sequences to the scheduler under this component's name, so they can be
 * cancelled together.
 */
#include "platform/core/component.h"

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"

namespace engine {

Scene& Component::scene() const {
    return object_->scene();
}
Engine& Component::engine() const {
    return object_->engine();
}

bool Component::is_active_and_enabled() const {
    return enabled_ && object_->active_in_hierarchy() && !object_->destroyed();
}

void Component::set_enabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Before awake, or on an inactive object, only the flag changes; no hook runs from here.
    if (!awoken_ || !object_->active_in_hierarchy()) return;
    if (enabled && !enabled_hook_ran_) {
        // Set before the hook runs, so a hook that switches the component off again gets its
        // on_disable.
        enabled_hook_ran_ = true;
        on_enable();
    } else if (!enabled && enabled_hook_ran_) {
        enabled_hook_ran_ = false;
        on_disable();
    }
}

void Component::schedule_call(std::function<void()> call, double seconds) {
    Engine& e = engine();
    // The due time is absolute game time: 2 seconds asked for at time 10 fall due at 12.
    e.scheduler().call_later(*this, std::move(call), e.clock().time + seconds);
}

void Component::cancel_invokes() {
    engine().scheduler().cancel_calls(*this);
}

void Component::start_sequence(Sequence sequence) {
    // As on a device, a sequence cannot start on an inactive object.
    if (!object_->active_in_hierarchy()) return;
    Engine& e = engine();
    e.scheduler().start(*this, std::move(sequence), e.clock());
}

void Component::stop_sequences() {
    engine().scheduler().stop(*this);
}

}  // namespace engine
