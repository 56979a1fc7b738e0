#pragma once

#include <string>
#include <vector>

#include "platform/core/math.h"

namespace engine {
class Button;
class Engine;
}  // namespace engine

namespace desktop {

// A pad button's name shown on a button on screen: the player at a pad sees which of the pad's
// buttons presses it ("A" on START, "B" on a panel's back button).
struct ButtonPrompt {
    engine::Rect canvas;  // the on-screen button's rectangle, in canvas units
    std::string label;
    friend bool operator==(const ButtonPrompt& a, const ButtonPrompt& b) {
        return a.canvas.x == b.canvas.x && a.canvas.y == b.canvas.y && a.canvas.w == b.canvas.w &&
               a.canvas.h == b.canvas.h && a.label == b.label;
    }
};

// The prompts to show now: none unless a pad is what the player used last (a key press takes
// them away again). A's goes on the button A would press (`focused`, the button the d-pad has
// focused, else the shown panel's main button, as Return presses it); B's on the shown panel's
// back button, as Escape presses it.
std::vector<ButtonPrompt> pad_prompts(engine::Engine& engine, engine::Button* focused);

}  // namespace desktop
