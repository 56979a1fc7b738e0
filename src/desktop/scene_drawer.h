#pragma once

#include <string>

#include "desktop/gl_renderer.h"
#include "desktop/text_cache.h"

namespace engine {
class Engine;
}

namespace desktop {

class HouseAds;

// Draws what the running scene holds, straight from the engine's data: the main camera's
// background, the world's sprites by sorting order, then the UI canvases in drawing order
// (images with colour and alpha, their glyphs, texts, buttons with hover and pressed feedback),
// then the front-end's own overlays (house ads, a short notice). The reference canvas is scaled
// evenly into the window, centred.
class SceneDrawer {
  public:
    SceneDrawer(GlRenderer& renderer, TextCache& texts) : gl_(renderer), texts_(texts) {}

    void draw(engine::Engine& engine, const HouseAds* ads, const std::string& notice);

  private:
    void draw_world(engine::Engine& engine);
    void draw_ui(engine::Engine& engine);
    void draw_overlays(engine::Engine& engine, const HouseAds* ads, const std::string& notice);
    // A text centred (or aligned) inside a screen rectangle.
    void text(const std::string& s, engine::Rect box, int pixel_size, engine::Color color,
              engine::TextAlign align = engine::TextAlign::Center, bool bold = false,
              bool wrap = true);

    GlRenderer& gl_;
    TextCache& texts_;
};

// The colour a button's image is drawn with, given its state (pressed darker, hovered lighter,
// not clickable dimmed).
engine::Color button_feedback(engine::Color base, bool clickable, bool hovered, bool held_down);

}  // namespace desktop
