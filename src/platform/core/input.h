#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace engine {

class Engine;
class Button;

// What a player last played with, for the prompts on screen: a key press, a click or a touch
// says keys (the screen's own look), a game pad's button or a stick pushed past its rest says pad.
// Moving the mouse alone changes neither.
enum class InputKind : std::uint8_t { Keys, Pad };

// Pointer positions are screen pixels, origin at the top-left corner, y growing downwards.
struct PointerEvent {
    enum class Type { Down, Move, Up };
    Type type;
    Vec2 position;
};

// One finger on a touch screen. Positions are screen pixels like the pointer's.
struct Touch {
    std::int64_t id = 0;
    Vec2 position{};
    bool went_down = false;  // this frame
    bool lifted = false;     // this frame; gone from the list the next
    // The front-end sends this finger as the pointer too (buttons and swipes hear it there), so
    // the UI presses buttons for the other fingers only.
    bool pointer = false;
};

// The pointer (mouse or primary touch), the keyboard and button presses. Front-ends and
// automation queue events at any time; the engine applies them once, at the start of the next
// frame (its input stage).
//
// Edges (went down / went up) are seen by the frame's update and by exactly one fixed step: the
// first fixed step of that frame, or, when the frame had none, the first one after it. Edges
// that arrive while the time scale is 0 reach no fixed step at all.
class Input {
  public:
    void queue_pointer(PointerEvent::Type type, Vec2 position);
    // A finger of a touch screen, every finger (the one that also moves the pointer included,
    // marked `pointer` as it goes down), for controls held by several fingers at once (the pedals
    // and the steering) and for UI buttons tapped by any finger.
    void queue_touch(PointerEvent::Type type, std::int64_t id, Vec2 position, bool pointer = false);
    void queue_key(const std::string& key, bool down);
    // An analog control moved to `value` (a game pad's stick or trigger; names below). Applied in
    // the input stage in the order queued, like keys.
    void queue_axis(const std::string& axis, float value);
    // A press of a button as a click would do it (automation, the desktop's back key). It runs in
    // the input stage; a button destroyed before then is not pressed.
    void queue_press(Ref<Button> button);

    // State as of this frame's input stage (inside a fixed step: as of that step).
    Vec2 pointer_position() const { return position_; }
    bool pointer_held() const { return held_; }
    bool pointer_went_down() const {
        return in_fixed_step_ ? fixed_.pointer_down : frame_.pointer_down;
    }
    bool pointer_went_up() const { return in_fixed_step_ ? fixed_.pointer_up : frame_.pointer_up; }
    const std::vector<PointerEvent>& pointer_events() const { return frame_events_; }
    const std::vector<Ref<Button>>& presses() const { return frame_presses_; }
    // The fingers on the screen, in the order they went down (none with a mouse). A finger that
    // lifts and goes down again within one frame is listed twice: the touch that lifted, then
    // the new one (a quick double tap is two taps).
    const std::vector<Touch>& touches() const { return touches_; }

    bool key_held(const std::string& key) const { return keys_held_.count(key) > 0; }
    bool key_went_down(const std::string& key) const {
        return (in_fixed_step_ ? fixed_ : frame_).keys_down.count(key) > 0;
    }
    // Any key at all went down: a press that answers "press a key".
    bool any_key_went_down() const { return !(in_fixed_step_ ? fixed_ : frame_).keys_down.empty(); }
    bool key_went_up(const std::string& key) const {
        return (in_fixed_step_ ? fixed_ : frame_).keys_up.count(key) > 0;
    }

    // An analog control's position as of this frame's input stage; 0 until it is first moved.
    // "stick_x": -1 full left .. 1 full right; "stick_y": -1 full back .. 1 full forward (up
    // the stick); "throttle" and "brake": 0 .. 1 (the pad's right and left triggers).
    float axis(const std::string& axis) const;

    // Told by the front-end as the event arrives (the prompts follow the player's hands at once;
    // no rule of the game reads it). Keys until a pad is used; a key, a click or a touch after
    // the pad is Keys again (the pad's prompts go).
    void note_used(InputKind kind) { last_used_ = kind; }
    InputKind last_used() const { return last_used_; }

    // Called by the engine.
    void begin_frame();
    void begin_fixed_step();
    void end_fixed_step();
    void drop_fixed_edges();  // a frame with the time scale at 0

  private:
    struct KeyEvent {
        std::string key;
        bool down;
    };
    struct Edges {
        bool pointer_down = false, pointer_up = false;
        std::set<std::string> keys_down, keys_up;
        void clear() { *this = Edges{}; }
        void merge(const Edges& o);
    };
    std::vector<PointerEvent> queued_, frame_events_;
    std::vector<KeyEvent> queued_keys_;
    struct TouchEvent {
        PointerEvent::Type type;
        std::int64_t id;
        Vec2 position;
        bool pointer;
    };
    std::vector<TouchEvent> queued_touches_;
    std::vector<Touch> touches_;
    std::vector<std::pair<std::string, float>> queued_axes_;
    std::map<std::string, float> axes_;
    std::vector<Ref<Button>> queued_presses_, frame_presses_;
    Vec2 position_{};
    bool held_ = false;
    std::set<std::string> keys_held_;
    Edges frame_;          // this frame's edges, for update
    Edges fixed_pending_;  // edges no fixed step has seen yet
    Edges fixed_;          // what the running fixed step sees
    bool in_fixed_step_ = false;
    InputKind last_used_ = InputKind::Keys;
};

// Engine-wide input consumers (the UI's click routing, the gesture detector). Each sees the
// frame's pointer events and presses in order during the input stage.
class InputSystem {
  public:
    virtual ~InputSystem() = default;
    virtual void process(Engine& engine, const Input& input) = 0;
    // Systems see a frame's input in this order, lowest first (equal ones as registered): the UI
    // router goes first so a finger on a button is not also a swipe or a wheel grab.
    virtual int order() const { return 100; }
};

}  // namespace engine
