/*
 * SDL key codes become the engine's key names through range checks for letters and digits and a
 * switch for the rest. Function keys have a lookup of their own, so a caller can keep them apart
 * from the game's keys. Finding the back button is left to the panel keys.
 */
#include "desktop/keys.h"

#include "platform/core/engine.h"
#include "platform/ui/panel_keys.h"

namespace desktop {

std::optional<std::string> key_name(SDL_Keycode key) {
    // Letter codes follow one another in SDL, so the offset from SDLK_a gives the letter: SDLK_c
    // lies 2 past it and yields "c".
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
        // A phone's back key counts as Escape.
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
        case SDLK_COMMA:
            return "comma";
        case SDLK_PERIOD:
            return "period";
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

engine::Button* back_button(engine::Engine& engine, const std::vector<std::string>& operations) {
    return engine::PanelKeys::shown_button(engine, operations);
}

}  // namespace desktop
