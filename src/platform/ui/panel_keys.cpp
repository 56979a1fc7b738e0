/*
 * Lets the Confirm and Back keys press a panel button: the operation lists pick candidates from
 * the scene's button registry, and UiRouter's own hit test decides which of them a click would
 * reach.
 */
#include "platform/ui/panel_keys.h"

#include "platform/core/engine.h"
#include "platform/core/input_actions.h"
#include "platform/ui/ui.h"

namespace engine {

namespace {
bool visible_and_on_top(Engine& engine, Button& b) {
    if (!b.clickable || !b.enabled() || !b.object().active_in_hierarchy()) return false;
    auto* rect = b.object().get<UiRect>();
    if (!rect) return false;
    return UiRouter::button_at(engine, rect->canvas_rect().center()) == &b;
}
}  // namespace

Button* PanelKeys::shown_button(Engine& engine, const std::vector<std::string>& operations) {
    if (!engine.has_scene()) return nullptr;
    const auto& buttons = engine.scene().registry<Button>();
    // The list's order outranks the registry's: for {"A", "B"}, a shown A button wins even when a
    // B button is registered first.
    for (const std::string& op : operations)
        for (Button* b : buttons)
            if (b->operation == op && visible_and_on_top(engine, *b)) return b;
    return nullptr;
}

void PanelKeys::process(Engine& engine, const Input& input) {
    if (went_down(input, Action::Confirm)) {
        if (Button* b = shown_button(engine, confirm_operations)) b->press();
    } else if (went_down(input, Action::Back)) {
        if (Button* b = shown_button(engine, back_operations)) b->press();
    }
}

}  // namespace engine
