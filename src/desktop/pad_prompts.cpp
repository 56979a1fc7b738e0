/*
 * Names at most two on-screen buttons, the confirm one first and then the back one, each with the
 * pad button that presses it. The list is empty without a scene or when the last input did not
 * come from a pad.
 */
#include "desktop/pad_prompts.h"

#include "platform/core/engine.h"
#include "platform/core/input.h"
#include "platform/core/input_actions.h"
#include "platform/core/scene_object.h"
#include "platform/ui/panel_keys.h"
#include "platform/ui/ui.h"

namespace desktop {

std::vector<ButtonPrompt> pad_prompts(engine::Engine& engine, engine::Button* focused) {
    std::vector<ButtonPrompt> out;
    if (!engine.has_scene() || engine.input().last_used() != engine::InputKind::Pad) return out;
    const auto& keys = engine.input_system<engine::PanelKeys>();
    const auto add = [&](engine::Button* b, engine::Action action) {
        if (!b) return;
        const auto* rect = b->object().get<engine::UiRect>();
        const std::string label = engine::prompt_label(action, engine::InputKind::Pad);
        if (rect && !label.empty()) out.push_back({rect->canvas_rect(), label});
    };
    engine::Button* confirm =
        focused ? focused : engine::PanelKeys::shown_button(engine, keys.confirm_operations);
    add(confirm, engine::Action::Confirm);
    engine::Button* back = engine::PanelKeys::shown_button(engine, keys.back_operations);
    // One button can serve as both confirm and back; it then keeps the confirm prompt alone
    // instead of two badges on one spot.
    if (back != confirm) add(back, engine::Action::Back);
    return out;
}

}  // namespace desktop
