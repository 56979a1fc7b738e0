/*
 * Collects pointer, key and button-press events as they are queued and applies them in one batch
 * in begin_frame, so the held state and the edges change together. The frame's edges are also
 * added to a pending set, which begin_fixed_step takes whole: an edge waits through frames without
 * a fixed step, and a second step in the same frame does not see it again.
 */
#include "platform/input.h"

#include "platform/ui.h"

namespace engine {

void Input::queue_pointer(PointerEvent::Type type, Vec2 position) {
    queued_.push_back({type, position});
}

void Input::queue_key(const std::string& key, bool down) {
    queued_keys_.push_back({key, down});
}

void Input::queue_press(Button& button) {
    queued_presses_.emplace_back(button);
}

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
            frame_.pointer_down = true;
        } else if (e.type == PointerEvent::Type::Up) {
            held_ = false;
            frame_.pointer_up = true;
        }
    }
    for (const auto& k : queued_keys_) {
        if (k.down) {
            // insert reports whether the key was new, so a repeated down for a key already held
            // makes no second edge.
            if (keys_held_.insert(k.key).second) frame_.keys_down.insert(k.key);
        } else if (keys_held_.erase(k.key)) {
            frame_.keys_up.insert(k.key);
        }
    }
    queued_keys_.clear();
    fixed_pending_.merge(frame_);
}

void Input::begin_fixed_step() {
    fixed_ = std::move(fixed_pending_);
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
