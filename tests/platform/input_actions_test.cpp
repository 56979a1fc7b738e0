// The controls table: the help a player reads (F1) lists every binding the game reads.
#include "platform/core/input_actions.h"

#include <gtest/gtest.h>

#include <cctype>
#include <sstream>
#include <string>

#include "platform/core/input.h"

using namespace engine;

namespace {

std::string upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// Every action a key or pad button does is in the help with that key, and the help's lines are
// short enough for its panel.
TEST(ControlsHelp, ListsEveryBindingOnLinesThatFitThePanel) {
    const std::string help = controls_help();
    const std::string shouting = upper(help);
    for (const ActionBinding& b : action_bindings()) {
        const bool bound = !b.keys[0].empty() || b.pad[0] != PadButton::None;
        if (!bound) continue;
        EXPECT_NE(shouting.find(upper(b.help)), std::string::npos) << b.help;
        for (std::string_view k : b.keys) {
            if (k.empty()) continue;
            // A key is named after its action's label ("Handbrake: Space", "Steer: Left or A").
            const std::size_t label = shouting.find(upper(b.help) + ":");
            ASSERT_NE(label, std::string::npos) << b.help;
            const std::size_t line_end = shouting.find('\n', label);
            EXPECT_NE(shouting.substr(label, line_end - label).find(upper(k)), std::string::npos)
                << b.help << " lacks " << k;
        }
    }
    for (const AnalogBinding& a : analog_bindings())
        if (!a.help.empty()) {
            EXPECT_NE(help.find(a.help), std::string::npos) << a.help;
        }
    std::istringstream lines(help);
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 84u) << line;
}

// A key means one thing in each group: the walker and the bus may share keys, two driving
// actions may not.
TEST(ControlsTable, NoKeyOrPadButtonIsBoundTwiceInAGroup) {
    for (const ActionBinding& b : action_bindings()) {
        for (std::string_view k : b.keys)
            if (!k.empty()) {
                EXPECT_EQ(action_of_key(k, b.group), b.action) << k;
            }
        for (PadButton p : b.pad)
            if (p != PadButton::None) {
                EXPECT_EQ(action_of_pad(p), b.action);
            }
    }
}

}  // namespace

namespace {

// What a prompt on screen calls a control, for a player at the keys and at a pad: the pad's
// names for the pedals are its triggers, A does what Return does on a panel, and an action the
// pad has no button for has no pad prompt.
TEST(Prompts, NameTheControlThePlayerHasInHand) {
    const struct {
        Action action;
        const char* keys;
        const char* pad;
    } cases[] = {
        {Action::Confirm, "Return", "A"},
        {Action::Back, "Esc", "B"},
        {Action::Accelerate, "\u2191", "RT"},
        {Action::Brake, "\u2193", "LT"},
        {Action::SteerLeft, "\u2190", "left stick"},
        {Action::SteerRight, "\u2192", "left stick"},
        {Action::Handbrake, "Space", "X"},
        {Action::Horn, "H", "LB"},
        {Action::CycleCamera, "V", "View"},
        {Action::Demo, "F9", ""},
        {Action::Press, "", "A"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(binding(c.action).help);
        EXPECT_EQ(prompt_label(c.action, InputKind::Keys), c.keys);
        EXPECT_EQ(prompt_label(c.action, InputKind::Pad), c.pad);
    }
}

}  // namespace
