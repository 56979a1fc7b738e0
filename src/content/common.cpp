#include "content/common.h"

#include "content/ui_build.h"
#include "platform/sprite.h"
#include "shell/Loadingrotate.h"
#include "shell/fadeinout.h"
#include "shell/setscreensize.h"

namespace content {

engine::Camera& main_camera(engine::Scene& s, float orthographic_size) {
    auto& o = s.create("Main Camera");
    o.tag = "MainCamera";
    o.local_position = {0, 0, -10};
    auto& cam = o.add<engine::Camera>();
    cam.orthographic_size = orthographic_size;
    return cam;
}

void fit_camera_to_screen(engine::Scene& s, float w_units, float h_units) {
    auto& area = s.create("PlayArea");
    auto& rink = area.add<engine::SpriteRenderer>();
    // Drawn at 100 pixels per unit; twice the pixels at half the scale keeps a half unit exact.
    rink.picture.name = "play_area";
    rink.picture.width_px = static_cast<int>(w_units * 200 + 0.5f);
    rink.picture.height_px = static_cast<int>(h_units * 200 + 0.5f);
    area.local_scale = {0.5f, 0.5f, 1};
    rink.visible = false;
    s.create("ScreenFit").add<setscreensize>().rink = rink;
}

engine::SceneObject& fade_overlay(engine::Scene& s, float start_alpha) {
    auto& canvas = ui::canvas(s, "FadeCanvas", 100);
    auto& image = ui::fill(canvas, "FadeImage", {0, 0, 0, start_alpha}, /*blocks_pointer=*/false);
    auto& fade = canvas.add<fadeinout>();
    fade.Image_object = image;
    fade.ImageFade = image.get<engine::Image>();
    return canvas;
}

engine::SceneObject& loading_spinner(engine::SceneObject& parent, const char* name) {
    auto& icon = ui::image(parent, name, ui::centered({0, 120}, {96, 96}),
                           engine::Color::rgb(0xF2A33A), "spinner");
    icon.get<engine::Image>()->picture.glyph = "@";
    icon.add<Loadingrotate>();
    return icon;
}

}  // namespace content
