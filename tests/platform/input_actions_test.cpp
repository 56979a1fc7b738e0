// The controls table: the help a player reads (F1) lists every binding the game reads.
#include "platform/core/input_actions.h"

#include <gtest/gtest.h>

#include <cctype>
#include <sstream>
#include <string>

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
