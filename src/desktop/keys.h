#pragma once

#include <SDL_keycode.h>

#include <optional>
#include <string>
#include <vector>

namespace engine {
class Engine;
class Button;
}  // namespace engine

namespace desktop {

// The engine's name of a key ("up", "space", "escape", "a"...), or none for keys the game does
// not know.
std::optional<std::string> key_name(SDL_Keycode key);
// "f1" to "f12": the window's own keys (help, full screen, demo), never passed to the game.
std::optional<std::string> function_key_name(SDL_Keycode key);

// The button Escape presses in the running scene, as the back key of a phone would: the first
// visible, clickable button bound to one of `operations` (the game's back, close and pause
// operations, first match wins; see content/back_key.h).
engine::Button* back_button(engine::Engine& engine, const std::vector<std::string>& operations);

}  // namespace desktop
