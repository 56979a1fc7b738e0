/*
 * Collects raw input in queues and turns it into the state and edges that one frame sees. The
 * queue methods only store; begin_frame applies everything at once, updating what is held and
 * noting what went down or up. Those edges are also gathered for the fixed steps, which may run
 * several times in a frame or not at all.
 */
#include "platform/core/input.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Input::queue_pointer(PointerEvent::Type type, Vec2 position) {
    queued_.push_back({type, position});
}

void Input::queue_touch(PointerEvent::Type type, std::int64_t id, Vec2 position, bool pointer) {
    queued_touches_.push_back({type, id, position, pointer});
}

void Input::queue_key(const std::string& key, bool down) {
    queued_keys_.push_back({key, down});
}

void Input::queue_axis(const std::string& axis, float value) {
    // A value that is not finite counts as centred, since a clamp alone would let NaN through.
    queued_axes_.emplace_back(axis, std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f);
}

float Input::axis(const std::string& axis) const {
    auto it = axes_.find(axis);
    return it == axes_.end() ? 0.0f : it->second;
}

void Input::queue_press(Ref<Button> button) {
    queued_presses_.push_back(std::move(button));
}

// Adds to what is already pending, so edges from frames that ran no fixed step are not lost.
void Input::Edges::merge(const Edges& o) {
    pointer_down = pointer_down || o.pointer_down;
    pointer_up = pointer_up || o.pointer_up;
    keys_down.insert(o.keys_down.begin(), o.keys_down.end());
    keys_up.insert(o.keys_up.begin(), o.keys_up.end());
}

void Input::begin_frame() {
    frame_events_.swap(queued_);
    queued_.clear();
    frame_presses_.swap(queued_presses_);
    queued_presses_.clear();
    frame_.clear();
    for (const auto& e : frame_events_) {
        position_ = e.position;
        if (e.type == PointerEvent::Type::Down) {
            held_ = true;
            // Down and up in the same frame set both edges though held_ ends false, so a quick tap
            // is still seen.
            frame_.pointer_down = true;
        } else if (e.type == PointerEvent::Type::Up) {
            held_ = false;
            frame_.pointer_up = true;
        }
    }
    // A lifted touch stays in the list for the frame of its lift and goes at the start of the
    // next.
    std::erase_if(touches_, [](const Touch& t) { return t.lifted; });
    for (Touch& t : touches_) t.went_down = false;
    for (const TouchEvent& e : queued_touches_) {
        // The finger's touch still on the screen; one that lifted this frame keeps its entry.
        auto it = std::find_if(touches_.begin(), touches_.end(),
                               [&](const Touch& t) { return t.id == e.id && !t.lifted; });
        if (e.type == PointerEvent::Type::Down) {
            if (it == touches_.end()) {
                touches_.push_back({e.id, e.position, true, false, e.pointer});
            } else {  // down again with no lift between (the lift was lost): a new touch
                *it = {e.id, e.position, true, false, e.pointer};
            }
        } else if (it != touches_.end()) {
            it->position = e.position;
            it->lifted = e.type == PointerEvent::Type::Up;
        }
    }
    queued_touches_.clear();
    for (const auto& k : queued_keys_) {
        if (k.down) {
            // A repeated down of a held key makes no edge, and neither does the lift of a key that
            // was not held.
            if (keys_held_.insert(k.key).second) frame_.keys_down.insert(k.key);
        } else if (keys_held_.erase(k.key)) {
            frame_.keys_up.insert(k.key);
        }
    }
    queued_keys_.clear();
    // The last value queued for an axis wins and stays until another is queued.
    for (const auto& [name, value] : queued_axes_) axes_[name] = value;
    queued_axes_.clear();
    fixed_pending_.merge(frame_);
}

void Input::begin_fixed_step() {
    fixed_ = std::move(fixed_pending_);
    // A move need not empty its source; the clear keeps a second step in the same frame from
    // seeing these edges again.
    fixed_pending_.clear();
    in_fixed_step_ = true;
}

void Input::end_fixed_step() {
    fixed_.clear();
    in_fixed_step_ = false;
}

void Input::drop_fixed_edges() {
    fixed_pending_.clear();
}

}  // namespace engine
