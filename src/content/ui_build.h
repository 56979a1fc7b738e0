#pragma once

#include <functional>
#include <string>

#include "platform/core/math.h"
#include "platform/core/picture.h"
#include "platform/core/scene.h"
#include "platform/ui/ui.h"

// Small builders for the scenes' UI. Positions are reference-canvas pixels (origin top-left,
// y down); `at` is where the element's centre sits relative to its anchor point on the parent.
namespace content::ui {

inline constexpr engine::Color kButtonColor{0.93f, 0.62f, 0.13f, 1};
inline constexpr engine::Color kPanelColor{0.08f, 0.11f, 0.18f, 0.94f};
inline constexpr engine::Color kTextColor{1, 1, 1, 1};

struct Placement {
    engine::Vec2 anchor{0.5f, 0.5f};
    engine::Vec2 at{};
    engine::Vec2 size{100, 100};
};

// Placement helpers: centre of the parent, or a corner/edge anchor.
inline Placement centered(engine::Vec2 at, engine::Vec2 size) {
    return {{0.5f, 0.5f}, at, size};
}
inline Placement anchored(engine::Vec2 anchor, engine::Vec2 at, engine::Vec2 size) {
    return {anchor, at, size};
}

engine::SceneObject& canvas(engine::Scene& s, const std::string& name, int sort_order = 0);

// A plain element with a rect and nothing else (a group).
engine::SceneObject& group(engine::SceneObject& parent, const std::string& name, Placement p);
// A full-size element filling its parent.
engine::SceneObject& fill(engine::SceneObject& parent, const std::string& name, engine::Color color,
                          bool blocks_pointer = true);

engine::SceneObject& image(engine::SceneObject& parent, const std::string& name, Placement p,
                           engine::Color color, const std::string& picture_name = "");

engine::SceneObject& text(engine::SceneObject& parent, const std::string& name,
                          const std::string& content, Placement p, int font_size = 32,
                          engine::Color color = {});

// A button: an image with a label child named "Text". The binding keeps the operation's name
// (and argument), so automation can press it by name.
engine::SceneObject& button(engine::SceneObject& parent, const std::string& name,
                            const std::string& label, Placement p, const std::string& operation,
                            engine::Callback<> call, engine::Color color = kButtonColor);
engine::SceneObject& button(engine::SceneObject& parent, const std::string& name,
                            const std::string& label, Placement p, const std::string& operation,
                            int argument, engine::Callback<> call,
                            engine::Color color = kButtonColor);

}  // namespace content::ui
