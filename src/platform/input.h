#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/math.h"

namespace engine {

class Engine;

// Pointer positions are screen pixels, origin at the top-left corner, y growing downwards.
struct PointerEvent {
    enum class Type { Down, Move, Up };
    Type type;
    Vec2 position;
};

// The pointer (mouse or primary touch) and the keyboard. Front-ends queue events at any time;
// the engine applies them in the input step of the next frame.
class Input {
  public:
    void queue_pointer(PointerEvent::Type type, Vec2 position);
    void queue_key(const std::string& key, bool down);

    // State as of this frame's input step.
    Vec2 pointer_position() const { return position_; }
    bool pointer_held() const { return held_; }
    bool pointer_went_down() const { return went_down_; }  // this frame
    bool pointer_went_up() const { return went_up_; }
    const std::vector<PointerEvent>& pointer_events() const { return frame_events_; }

    bool key_held(const std::string& key) const { return keys_held_.count(key) > 0; }
    bool key_went_down(const std::string& key) const { return keys_down_.count(key) > 0; }
    bool key_went_up(const std::string& key) const { return keys_up_.count(key) > 0; }

    void begin_frame();  // called by the engine

  private:
    struct KeyEvent {
        std::string key;
        bool down;
    };
    std::vector<PointerEvent> queued_, frame_events_;
    std::vector<KeyEvent> queued_keys_;
    Vec2 position_{};
    bool held_ = false, went_down_ = false, went_up_ = false;
    std::set<std::string> keys_held_, keys_down_, keys_up_;
};

// Engine-wide input consumers (the UI's click routing, the gesture detector). Each sees the
// frame's pointer events in order during the input step.
class InputSystem {
  public:
    virtual ~InputSystem() = default;
    virtual void process(Engine& engine, const Input& input) = 0;
};

}  // namespace engine
