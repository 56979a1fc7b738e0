#include "platform/input.h"

namespace engine {

void Input::queue_pointer(PointerEvent::Type type, Vec2 position) {
    queued_.push_back({type, position});
}

void Input::queue_key(const std::string& key, bool down) {
    queued_keys_.push_back({key, down});
}

void Input::begin_frame() {
    frame_events_.swap(queued_);
    queued_.clear();
    went_down_ = went_up_ = false;
    for (const auto& e : frame_events_) {
        position_ = e.position;
        if (e.type == PointerEvent::Type::Down) {
            held_ = true;
            went_down_ = true;
        } else if (e.type == PointerEvent::Type::Up) {
            held_ = false;
            went_up_ = true;
        }
    }
    keys_down_.clear();
    keys_up_.clear();
    for (const auto& k : queued_keys_) {
        if (k.down) {
            if (keys_held_.insert(k.key).second) keys_down_.insert(k.key);
        } else if (keys_held_.erase(k.key)) {
            keys_up_.insert(k.key);
        }
    }
    queued_keys_.clear();
}

}  // namespace engine
