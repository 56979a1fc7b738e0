#include "desktop/keys.h"

#include "platform/core/engine.h"
#include "platform/ui/ui.h"

namespace desktop {

std::optional<std::string> key_name(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z)
        return std::string(1, static_cast<char>('a' + (key - SDLK_a)));
    if (key >= SDLK_0 && key <= SDLK_9)
        return std::string(1, static_cast<char>('0' + (key - SDLK_0)));
    switch (key) {
        case SDLK_UP:
            return "up";
        case SDLK_DOWN:
            return "down";
        case SDLK_LEFT:
            return "left";
        case SDLK_RIGHT:
            return "right";
        case SDLK_SPACE:
            return "space";
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return "escape";
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return "return";
        case SDLK_BACKSPACE:
            return "backspace";
        case SDLK_TAB:
            return "tab";
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            return "shift";
        default:
            return std::nullopt;
    }
}

std::optional<std::string> function_key_name(SDL_Keycode key) {
    if (key >= SDLK_F1 && key <= SDLK_F12) return "f" + std::to_string(key - SDLK_F1 + 1);
    return std::nullopt;
}

namespace {
bool visible_and_on_top(engine::Engine& engine, engine::Button& b) {
    if (!b.clickable || !b.enabled() || !b.object().active_in_hierarchy()) return false;
    auto* rect = b.object().get<engine::UiRect>();
    if (!rect) return false;
    return engine::UiRouter::button_at(engine, rect->canvas_rect().center()) == &b;
}
}  // namespace

engine::Button* back_button(engine::Engine& engine, const std::vector<std::string>& operations) {
    if (!engine.has_scene()) return nullptr;
    const auto& buttons = engine.scene().registry<engine::Button>();
    for (const std::string& op : operations)
        for (engine::Button* b : buttons)
            if (b->operation == op && visible_and_on_top(engine, *b)) return b;
    return nullptr;
}

}  // namespace desktop
