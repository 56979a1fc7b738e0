#pragma once

#include <string>
#include <vector>

#include "platform/core/input.h"

namespace engine {

class Button;

// The keyboard on the panels, as a desktop player expects: Return or Space presses the shown
// panel's default button (the first visible, clickable button bound to one of
// `confirm_operations`), Escape its back button (likewise from `back_operations`). A button
// counts as shown only where a click at its centre would reach it, so a button under another
// panel's dim is never pressed by a key. The game sets the two lists (first match wins).
class PanelKeys : public InputSystem {
  public:
    void process(Engine& engine, const Input& input) override;
    int order() const override { return 1; }  // after the UI router's clicks

    std::vector<std::string> confirm_operations;
    std::vector<std::string> back_operations;

    // The first button a key would press for `operations` in the running scene, or none.
    static Button* shown_button(Engine& engine, const std::vector<std::string>& operations);
};

}  // namespace engine
