#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "desktop/gl_renderer.h"
#include "desktop/pad_prompts.h"
#include "desktop/text_cache.h"
#include "desktop/world_renderer.h"

namespace engine {
class Engine;
}

namespace desktop {

class HouseAds;

// Draws what the running scene holds, straight from the engine's data: the main camera's
// background, the 3D world (world_renderer.h), the world's sprites by sorting order, then the UI
// canvases in drawing order (images with colour and alpha, their glyphs, texts, buttons with hover
// and pressed feedback; the HUD's steering wheel as a drawn wheel, turned as its object is), then
// the front-end's own overlays (house ads, a short notice). The reference canvas is scaled evenly
// into the window, centred.
class SceneDrawer {
  public:
    SceneDrawer(GlRenderer& renderer, TextCache& texts);
    ~SceneDrawer();

    // `window` is the whole window in the scene's screen coordinates (larger than the screen
    // when a portrait scene's frame sits inside a wider window): the scene's full-screen layers
    // (its backgrounds and dim layers) and a full-screen ad's backdrop cover all of it.
    void draw(engine::Engine& engine, const HouseAds* ads, const std::string& notice,
              engine::Rect window);
    // The 3D pass (made with the first frame that has a camera); null until then or when the
    // driver cannot run it.
    const WorldRenderer* world_renderer() const { return world3d_.get(); }
    // The quality preset's draw distance and shadows for the 3D pass.
    void set_world_quality(const WorldQuality& quality) { world_quality_ = quality; }
    // A panel of lines over everything (the F1 controls), none when empty.
    void set_help(std::string text) { help_ = std::move(text); }
    // A line along the bottom (the demo's caption), none when empty.
    void set_caption(std::string text) { caption_ = std::move(text); }
    // Pad buttons' names on the buttons they press (pad_prompts.h), over the scene's UI.
    void set_prompts(std::vector<ButtonPrompt> prompts) { prompts_ = std::move(prompts); }

    // A digest of everything the next draw would put on the screen, so a frame that would look
    // exactly like the last one drawn need not be drawn again (a menu standing still); none when
    // the scene has a 3D world, which is always drawn.
    std::optional<std::uint64_t> signature(engine::Engine& engine, const HouseAds* ads,
                                           const std::string& notice, engine::Rect window) const;

  private:
    void draw_world(engine::Engine& engine);
    void draw_overlay_views(engine::Engine& engine);
    void draw_ui(engine::Engine& engine);
    void draw_overlays(engine::Engine& engine, const HouseAds* ads, const std::string& notice);
    // The window's own picture for a UI image (hud_pictures.h), made on first use; 0 for the
    // images drawn as a plain box.
    TextureId picture_texture(const std::string& picture_name);
    // A text centred (or aligned) inside a screen rectangle. `fit`: a line wider than the box is
    // drawn smaller, so it never runs over what stands beside the box.
    void text(const std::string& s, engine::Rect box, int pixel_size, engine::Color color,
              engine::TextAlign align = engine::TextAlign::Center, bool bold = false,
              bool wrap = true, bool fit = false);

    GlRenderer& gl_;
    TextCache& texts_;
    std::unique_ptr<WorldRenderer> world3d_;
    bool world3d_tried_ = false;
    bool world3d_error_logged_ = false;
    WorldQuality world_quality_;
    std::string help_, caption_;
    std::vector<ButtonPrompt> prompts_;
    engine::Rect window_{};
    std::map<std::string, TextureId> pictures_;  // by picture name; 0: none of our own
};

// The colour a button's image is drawn with, given its state (pressed darker, hovered lighter,
// not clickable dimmed).
engine::Color button_feedback(engine::Color base, bool clickable, bool hovered, bool held_down);

// Where the window's short notices (a link opened, a text copied) stand, on the canvas: centred
// just above the bottom banner's place, so they cover neither the banner nor the buttons a
// screen keeps clear of it.
engine::Rect notice_box(engine::Rect visible_canvas);
inline constexpr float kNoticeGap = 8;

// Where the demo's caption stands, on the canvas: along the bottom edge, beneath the driving
// controls and clear of the direction arrow, the clock and the minimap along the top.
engine::Rect caption_box(engine::Rect visible_canvas);

}  // namespace desktop
