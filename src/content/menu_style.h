#pragma once

#include <string>

#include "content/ui_build.h"
#include "platform/core/math.h"
#include "platform/core/scene_object.h"
#include "platform/ui/ui.h"

// The look every menu-like screen shares (the main menu, the garage, the puzzle's screens): its
// colours, bold white labels on flat buttons, and boxes with an edge.
namespace content::style {

inline const engine::Color kBackdrop = engine::Color::rgb(0x0F1B2D);
inline const engine::Color kPanel = engine::Color::rgb(0x14233A, 0.97f);
inline const engine::Color kPanelEdge = engine::Color::rgb(0x22385A);
inline const engine::Color kDim = {0, 0, 0, 0.65f};
inline const engine::Color kYellow = engine::Color::rgb(0xF5B700);
inline const engine::Color kOrange = engine::Color::rgb(0xF08A24);
inline const engine::Color kTeal = engine::Color::rgb(0x17A398);
inline const engine::Color kGreen = engine::Color::rgb(0x3BB273);
inline const engine::Color kRed = engine::Color::rgb(0xD9483B);
inline const engine::Color kSlate = engine::Color::rgb(0x4A5A72);
inline const engine::Color kWhite = engine::Color::rgb(0xFFFFFF);
inline const engine::Color kSoftText = engine::Color::rgb(0xB8C4D6);

// A button's label in the menu's type: bold, white unless said, at `font_size` when given.
inline void set_label(engine::SceneObject& button, engine::Color color = kWhite, int font_size = 0,
                      bool bold = true) {
    if (auto* label = button.find_child("Text")) {
        auto* t = label->get<engine::Text>();
        t->color = color;
        t->bold = bold;
        if (font_size > 0) t->font_size = font_size;
    }
}

// A button in the menu's look: flat colour, bold white label.
inline engine::SceneObject& button(engine::SceneObject& parent, const std::string& name,
                                   const std::string& label, ui::Placement p,
                                   const std::string& operation, engine::Callback<> call,
                                   engine::Color colour, int font_size = 0) {
    auto& b = ui::button(parent, name, label, p, operation, std::move(call), colour);
    set_label(b, kWhite, font_size);
    return b;
}

// A dark box: an edge image with the body inset on it.
inline engine::SceneObject& box(engine::SceneObject& parent, const std::string& name,
                                ui::Placement p) {
    auto& edge = ui::image(parent, name, p, kPanelEdge);
    auto& body = ui::fill(edge, "Body", kPanel);
    body.get<engine::UiRect>()->inset = 4;
    return edge;
}

// A title in the menu's type: bold yellow.
inline engine::SceneObject& title(engine::SceneObject& parent, const std::string& name,
                                  const std::string& words, ui::Placement p, int font_size) {
    auto& t = ui::text(parent, name, words, p, font_size, kYellow);
    t.get<engine::Text>()->bold = true;
    return t;
}

// What a video button says when no video can be had. The notice is a plate named "VideoNotice"
// with its words in "Text", hidden until a press shows it; it lets every press through.
inline constexpr const char* kNoVideoNotice = "No video available right now";
inline engine::SceneObject& video_notice(engine::SceneObject& parent, ui::Placement p,
                                         int font_size) {
    auto& plate =
        ui::image(parent, "VideoNotice", p, engine::Color::rgb(0x0B1220, 0.92f), "notice");
    plate.get<engine::Image>()->raycast_target = false;
    auto& words =
        ui::text(plate, "Text", kNoVideoNotice, ui::centered({0, 0}, p.size), font_size, kYellow);
    words.get<engine::Text>()->bold = true;
    plate.set_active(false);
    return plate;
}

}  // namespace content::style
