/*
 * Keeps the bindings of keys, pad buttons and analog controls in two constexpr tables and answers
 * every question about them by searching or indexing those tables. A query such as held() goes
 * from the action to its row, then to the key names, then to Input, so it sees the keyboard only;
 * a pad's buttons and sticks are translated by action_of_pad() and analog_of_pad(). Prompts and
 * the help panel are built from the same rows. Nothing is stored between calls, and the
 * static_asserts check at compile time the table rules that binding() and axis_name() depend on.
 */
#include "platform/core/input_actions.h"

#include <cctype>
#include <vector>

#include "platform/core/input.h"

namespace engine {

namespace {

using enum Action;
using G = ActionGroup;
using P = PadButton;

// In the order the help lists them.
constexpr ActionBinding kActions[] = {
    {Accelerate, G::Drive, {"up", "w"}, {}, "Accelerate"},
    {Brake, G::Drive, {"down", "s"}, {}, "Brake and reverse"},
    {SteerLeft, G::Drive, {"left", "a"}, {}, "Steer"},
    {SteerRight, G::Drive, {"right", "d"}, {}, "Steer"},
    {Handbrake, G::Drive, {"space"}, {P::X}, "Handbrake"},
    {Horn, G::Drive, {"h"}, {P::LeftShoulder}, "Horn"},
    {ResetBus, G::Drive, {"r"}, {P::Y}, "Reset a stuck bus"},
    {LookLeft, G::Drive, {"q"}, {}, "Look around (or drag the view)"},
    {LookRight, G::Drive, {"e"}, {}, "Look around (or drag the view)"},
    {Recentre, G::Drive, {"c"}, {P::RightShoulder}, "Re-centre"},
    {CycleCamera, G::Drive, {"v"}, {P::View}, "Cycle the camera"},
    {WalkForward, G::Walk, {"up", "w"}, {}, "Walk (out of the bus)"},
    {WalkBack, G::Walk, {"down", "s"}, {}, "Walk (out of the bus)"},
    {TurnLeft, G::Walk, {"left", "a"}, {}, "Turn"},
    {TurnRight, G::Walk, {"right", "d"}, {}, "Turn"},
    {Back, G::Menu, {"escape"}, {P::B, P::Start}, "Back / pause"},
    {Confirm, G::Menu, {"return", "space"}, {}, "On a panel, its main button"},
    {Press, G::Menu, {}, {P::A}, "Press the focused button"},
    {FocusUp, G::Menu, {}, {P::DpadUp}, "Move the focus"},
    {FocusDown, G::Menu, {}, {P::DpadDown}, "Move the focus"},
    {FocusLeft, G::Menu, {}, {P::DpadLeft}, "Move the focus"},
    {FocusRight, G::Menu, {}, {P::DpadRight}, "Move the focus"},
    {Demo, G::Window, {"f9"}, {}, "Demo (the bus drives itself)"},
    {FullScreen, G::Window, {"f11"}, {}, "Full screen"},
    {Help, G::Window, {"f1"}, {}, "This help"},
};

// StickY's help is empty on purpose: the row above already speaks for the whole left stick, and
// controls_help() skips empty texts.
constexpr AnalogBinding kAnalogs[] = {
    {Analog::StickX, "stick_x", PadAxis::LeftX, "left stick steers and walks"},
    {Analog::StickY, "stick_y", PadAxis::LeftY, ""},
    {Analog::Throttle, "throttle", PadAxis::RightTrigger, "right trigger drives"},
    {Analog::Brake, "brake", PadAxis::LeftTrigger, "left trigger brakes"},
};

// Every action once; the analog controls in the order of their enum (axis_name indexes them).
constexpr bool every_action_once() {
    // Help serves as the end of the enum here, so it has to stay the last Action for the loop to
    // cover them all.
    for (int a = 0; a <= static_cast<int>(Help); ++a) {
        int found = 0;
        for (const ActionBinding& b : kActions) found += static_cast<int>(b.action) == a;
        if (found != 1) return false;
    }
    // With each value up to Help found exactly once, an equal size also rules out rows for values
    // beyond it.
    return std::size(kActions) == static_cast<std::size_t>(Help) + 1;
}
static_assert(every_action_once());
constexpr bool analogs_in_order() {
    for (std::size_t i = 0; i < std::size(kAnalogs); ++i)
        if (static_cast<std::size_t>(kAnalogs[i].analog) != i) return false;
    return true;
}
static_assert(analogs_in_order());

std::string key_label(std::string_view key) {
    std::string out(key);
    // An 'f' followed by a digit is a function key and is capitalised whole, so "f11" gives "F11",
    // while "space" gives "Space". The casts matter because the <cctype> functions are undefined
    // for negative char values.
    const bool function_key =
        key.size() > 1 && key[0] == 'f' && std::isdigit(static_cast<unsigned char>(key[1]));
    if (key.size() == 1 || function_key) {
        for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    } else if (!out.empty()) {
        out[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[0])));
    }
    return out;
}

std::string_view pad_label(PadButton b) {
    switch (b) {
        case P::A:
            return "A";
        case P::B:
            return "B";
        case P::X:
            return "X";
        case P::Y:
            return "Y";
        case P::LeftShoulder:
            return "left shoulder";
        case P::RightShoulder:
            return "right shoulder";
        case P::Start:
            return "Start";
        case P::View:
            return "View";
        case P::DpadUp:
        case P::DpadDown:
        case P::DpadLeft:
        case P::DpadRight:
            // One label for all four directions makes the four focus rows read the same, which
            // lets controls_help() list them once.
            return "d-pad";
        case P::None:
            break;
    }
    return "";
}

// Short names for a prompt beside a button on screen.
std::string_view pad_prompt(PadButton b) {
    switch (b) {
        case P::LeftShoulder:
            return "LB";
        case P::RightShoulder:
            return "RB";
        case P::DpadUp:
        case P::DpadDown:
        case P::DpadLeft:
        case P::DpadRight:
            return "D-pad";
        default:
            return pad_label(b);
    }
}

// Only the arrows and escape have a shorter form on screen; other keys read as in the help, so
// "return" gives "Return".
std::string key_prompt(std::string_view key) {
    if (key == "up") return "\u2191";
    if (key == "down") return "\u2193";
    if (key == "left") return "\u2190";
    if (key == "right") return "\u2192";
    if (key == "escape") return "Esc";
    return key_label(key);
}

std::string lower_first(std::string_view s) {
    std::string out(s);
    if (!out.empty()) out[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(out[0])));
    return out;
}

// Items joined by `gap` (each but the last followed by `tail`) on lines of at most kWidth.
constexpr std::size_t kWidth = 84;
// Fills lines greedily, counting bytes: a line of 60 with a gap of 4 still takes an item of 20
// (84), but one of 21 starts a new line. Each line is written with its newline in front, so `out`
// can already hold a title, and no items add nothing.
void wrap(std::string& out, const std::vector<std::string>& items, std::string_view gap,
          std::string_view tail) {
    std::string line;
    for (std::size_t i = 0; i < items.size(); ++i) {
        // The tail joins the item before it is measured, so a comma counts towards the width and
        // stays at the end of its line.
        std::string item = items[i] + (i + 1 < items.size() ? std::string(tail) : "");
        // The test for an empty line gives an item wider than kWidth a line of its own instead of
        // writing a blank one first.
        if (!line.empty() && line.size() + gap.size() + item.size() > kWidth) {
            out += "\n" + line;
            line.clear();
        }
        if (!line.empty()) line += gap;
        line += item;
    }
    if (!line.empty()) out += "\n" + line;
}

}  // namespace

std::span<const ActionBinding> action_bindings() {
    return kActions;
}

std::span<const AnalogBinding> analog_bindings() {
    return kAnalogs;
}

// Searches rather than indexes, because the rows follow the help's order and not the enum's (Horn
// comes before ResetBus here). The reference points into the static table, so it stays valid.
const ActionBinding& binding(Action action) {
    for (const ActionBinding& b : kActions)
        if (b.action == action) return b;
    return kActions[0];  // not reached: every action is in the table
}

std::string_view axis_name(Analog analog) {
    // Indexing by enum value is what analogs_in_order() protects.
    return kAnalogs[static_cast<std::size_t>(analog)].name;
}

std::optional<Action> action_of_key(std::string_view key, ActionGroup group) {
    // The group decides between rows sharing a key: "space" is Handbrake in Drive and Confirm in
    // Menu. An empty key is refused because it would match the unused second slot of a row with
    // one key.
    for (const ActionBinding& b : kActions)
        if (b.group == group && (b.keys[0] == key || b.keys[1] == key) && !key.empty())
            return b.action;
    return std::nullopt;
}

std::optional<Action> action_of_pad(PadButton button) {
    // None also fills the unused pad slots, so without this test it would match the first row,
    // Accelerate.
    if (button == P::None) return std::nullopt;
    for (const ActionBinding& b : kActions)
        if (b.pad[0] == button || b.pad[1] == button) return b.action;
    return std::nullopt;
}

std::optional<Analog> analog_of_pad(PadAxis axis) {
    for (const AnalogBinding& a : kAnalogs)
        if (a.pad == axis) return a.analog;
    return std::nullopt;
}

bool held(const Input& input, Action action) {
    // Either key is enough. An action with no keys, such as Press, is never held, whatever the pad
    // does.
    for (std::string_view k : binding(action).keys)
        if (!k.empty() && input.key_held(std::string(k))) return true;
    return false;
}

bool went_down(const Input& input, Action action) {
    // Each key counts by itself: pressing "w" while "up" is already held reports Accelerate as
    // going down again.
    for (std::string_view k : binding(action).keys)
        if (!k.empty() && input.key_went_down(std::string(k))) return true;
    return false;
}

float axis(const Input& input, Analog analog) {
    return input.axis(std::string(axis_name(analog)));
}

float held_axis(const Input& input, Action minus, Action plus) {
    return (held(input, plus) ? 1.0f : 0.0f) - (held(input, minus) ? 1.0f : 0.0f);
}

std::string prompt_label(Action action, InputKind kind) {
    const ActionBinding& b = binding(action);
    if (kind == InputKind::Keys) return b.keys[0].empty() ? "" : key_prompt(b.keys[0]);
    // The actions a pad does with a stick or trigger, named by where the analog table puts them.
    std::optional<Analog> analog;
    // The rows of these actions name no pad button, so the stick or trigger has to be chosen here;
    // a new action driven by an analog control needs a case too.
    switch (action) {
        case Accelerate:
            analog = Analog::Throttle;
            break;
        case Brake:
            analog = Analog::Brake;
            break;
        case SteerLeft:
        case SteerRight:
        case TurnLeft:
        case TurnRight:
            analog = Analog::StickX;
            break;
        case WalkForward:
        case WalkBack:
            analog = Analog::StickY;
            break;
        case Confirm:  // A presses a shown panel's main button when nothing is focused
            return std::string(pad_prompt(binding(Press).pad[0]));
        default:
            break;
    }
    if (analog) {
        // Going through the table keeps the prompt in step with it: if Throttle moved to the left
        // trigger, Accelerate would read "LT".
        switch (kAnalogs[static_cast<std::size_t>(*analog)].pad) {
            case PadAxis::LeftX:
            case PadAxis::LeftY:
                return "left stick";
            case PadAxis::RightTrigger:
                return "RT";
            case PadAxis::LeftTrigger:
                return "LT";
        }
    }
    // Only the first button is shown, so Back reads "B" and not "Start". LookLeft has neither
    // button nor analog case and gives an empty text.
    return b.pad[0] == P::None ? "" : std::string(pad_prompt(b.pad[0]));
}

std::string prompt_label(const Input& input, Action action) {
    return prompt_label(action, input.last_used());
}

std::string controls_help() {
    std::string out = "CONTROLS";
    // Keys, group by group: an action named like the one before it joins it ("Steer: Left or A
    // / Right or D").
    for (ActionGroup group : {G::Drive, G::Walk, G::Menu, G::Window}) {
        std::vector<std::string> items;
        std::string_view last;
        for (const ActionBinding& b : kActions) {
            if (b.group != group || b.keys[0].empty()) continue;
            std::string keys = key_label(b.keys[0]);
            if (!b.keys[1].empty()) keys += " or " + key_label(b.keys[1]);
            // Only neighbours are joined, as `last` holds just the previous listed row's help: the
            // two look rows become "Look around (or drag the view): Q / E".
            if (!items.empty() && b.help == last)
                items.back() += " / " + keys;
            else
                items.push_back(std::string(b.help) + ": " + keys);
            last = b.help;
        }
        wrap(out, items, "    ", "");
    }
    // The pad: its sticks and triggers, then its buttons, a button named once.
    std::vector<std::string> pad;
    for (const AnalogBinding& a : kAnalogs)
        if (!a.help.empty()) pad.push_back(std::string(a.help));
    for (const ActionBinding& b : kActions) {
        if (b.pad[0] == P::None) continue;
        std::string names(pad_label(b.pad[0]));
        if (b.pad[1] != P::None) names += " or " + std::string(pad_label(b.pad[1]));
        std::string item = names + ": " + lower_first(b.help);
        // Comparing with the previous item is enough while equal rows stand together, as the four
        // "d-pad: move the focus" rows do.
        if (pad.empty() || pad.back() != item) pad.push_back(item);
    }
    // Added before wrapping so that the prefix counts towards the first line's width.
    if (!pad.empty()) pad.front() = "Game pad: " + pad.front();
    wrap(out, pad, " ", ",");
    return out;
}

}  // namespace engine
