#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace engine {

class Input;
enum class InputKind : std::uint8_t;  // input.h

// What a player does with the keyboard and a game pad, each named once with its bindings: the
// drive controls, the walker, the panel keys, the desktop's pad layer and its help panel all read
// this table,
// so a key moved here moves everywhere.
enum class Action : std::uint8_t {
    // Driving.
    Accelerate,
    Brake,  // and reverse
    SteerLeft,
    SteerRight,
    Handbrake,
    ResetBus,
    LookLeft,
    LookRight,
    Recentre,
    CycleCamera,  // chase, cab, high view
    Horn,
    // Walking.
    WalkForward,
    WalkBack,
    TurnLeft,
    TurnRight,
    // Menus and panels.
    Back,     // back, or pause while playing
    Confirm,  // a shown panel's main button
    Press,    // the focused button
    FocusUp,
    FocusDown,
    FocusLeft,
    FocusRight,
    // The desktop window.
    Demo,
    FullScreen,
    Help,
};

// A game pad's buttons, by where they sit (the pad layer maps its device's buttons to these).
enum class PadButton : std::uint8_t {
    None,
    A,
    B,
    X,
    Y,
    LeftShoulder,
    RightShoulder,
    Start,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    View,  // the small button left of the pad's centre (back / select / view)
};

enum class ActionGroup : std::uint8_t { Drive, Walk, Menu, Window };

struct ActionBinding {
    Action action;
    ActionGroup group;
    // Input key names ("up", "w", "space", "f1"); empty where fewer.
    std::array<std::string_view, 2> keys;
    // Up to two pad buttons that do the same; None where fewer.
    std::array<PadButton, 2> pad;
    // How the help names it; actions of one name in a row are listed as one ("Steer: ...").
    std::string_view help;
};

// Analog controls (Input::axis), named once: what the pad layer writes and the controls read.
enum class Analog : std::uint8_t { StickX, StickY, Throttle, Brake };
// Where a pad puts each: the left stick's two axes and the two triggers.
enum class PadAxis : std::uint8_t { LeftX, LeftY, RightTrigger, LeftTrigger };

struct AnalogBinding {
    Analog analog;
    std::string_view name;  // the Input::axis name
    PadAxis pad;
    std::string_view help;  // what it does, as the help says it
};

std::span<const ActionBinding> action_bindings();
std::span<const AnalogBinding> analog_bindings();
const ActionBinding& binding(Action action);
std::string_view axis_name(Analog analog);

// The action a key or pad button is bound to within `group`, if any.
std::optional<Action> action_of_key(std::string_view key, ActionGroup group);
std::optional<Action> action_of_pad(PadButton button);
std::optional<Analog> analog_of_pad(PadAxis axis);

// The state of an action or analog control as the frame (or fixed step) reads it.
bool held(const Input& input, Action action);
bool went_down(const Input& input, Action action);
float axis(const Input& input, Analog analog);
// 1 while `plus` is held, -1 while `minus` is, 0 for both or neither.
float held_axis(const Input& input, Action minus, Action plus);

// How an on-screen prompt names the control of `action` for a player at the keyboard ("Return",
// "Esc", "↑", "V") or at a pad ("A", "B", "RT", "View"): the first key or button of its
// binding, the trigger or stick that does it, or for the panel keys the button that does the
// same on a pad (A the shown panel's main button). Empty when the kind has none.
std::string prompt_label(Action action, InputKind kind);
// The same for what the player used last.
std::string prompt_label(const Input& input, Action action);

// The controls panel text, from the tables: a title, then each group's bindings, then the pad's.
std::string controls_help();

}  // namespace engine
