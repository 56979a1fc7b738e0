#include "content/common.h"

#include <algorithm>
#include <vector>

#include "content/ui_build.h"
#include "platform/render/sprite.h"
#include "shell/Loadingrotate.h"
#include "shell/fadeinout.h"
#include "shell/setscreensize.h"

namespace content {

engine::Camera& add_main_camera(engine::Scene& s, float orthographic_size) {
    auto& o = s.create("Main Camera");
    o.tag = "MainCamera";
    o.set_local_position({0, 0, -10});
    auto& cam = o.add<engine::Camera>();
    cam.orthographic_size = orthographic_size;
    cam.main = true;
    return cam;
}

void fit_camera_to_screen(engine::Scene& s, float w_units, float h_units) {
    auto& area = s.create("PlayArea");
    auto& rink = area.add<engine::SpriteRenderer>();
    // Drawn at 100 pixels per unit; twice the pixels at half the scale keeps a half unit exact.
    rink.picture.name = "play_area";
    // The cast drops decimals, so 0.5 is added to round to the nearest pixel. A width of 12.8
    // units gives 2560 pixels, or 25.6 units at 100 per unit, and the 0.5 scale brings it back to
    // 12.8.
    rink.picture.width_px = static_cast<int>(w_units * 200 + 0.5f);
    rink.picture.height_px = static_cast<int>(h_units * 200 + 0.5f);
    area.set_local_scale({0.5f, 0.5f, 1});
    rink.visible = false;
    s.create("ScreenFit").add<setscreensize>().rink = rink;
}

namespace {

// The cover's title, mark and tip fade with the cover, and faster: they are gone while the cover
// still hides most of the scene, so they never show faintly over what the scene draws (the
// mission's intro, the first seconds of driving).
class FadeWithCover : public engine::Component {
  public:
    engine::Ref<engine::Image> cover;
    std::vector<engine::Ref<engine::Text>> texts;
    std::vector<engine::Ref<engine::Image>> images;

    static float words_alpha(float cover_alpha) {
        return std::clamp((cover_alpha - kGoneBelow) / (1 - kGoneBelow), 0.0f, 1.0f);
    }

  protected:
    void update() override {
        if (!cover) return;
        const float a = words_alpha(cover->alpha());
        for (auto& t : texts)
            if (t) t->color.a = a;
        for (auto& i : images)
            if (i) i->color.a = a;
    }

  private:
    static constexpr float kGoneBelow = 0.75f;
};

}  // namespace

engine::SceneObject& fade_overlay(engine::Scene& s, float start_alpha, const std::string& tip) {
    const engine::Color kCover = engine::Color::rgb(0x10182A);
    auto& canvas = ui::canvas(s, "FadeCanvas", 100);
    auto& image = ui::fill(canvas, "FadeImage", {kCover.r, kCover.g, kCover.b, start_alpha},
                           /*blocks_pointer=*/false);
    auto& fade = canvas.add<fadeinout>();
    fade.Image_object = image;
    fade.ImageFade = image.get<engine::Image>();

    // The cover says what is happening: the game's name, a turning mark and a tip.
    auto& title = ui::text(image, "CoverTitle", "ZEPHYRAN", ui::centered({0, -90}, {900, 160}), 120,
                           engine::Color::rgb(0xF2A33A));
    title.get<engine::Text>()->bold = true;
    auto& mark = loading_spinner(image, "CoverLoading");
    mark.get<engine::UiRect>()->offset = {0, 90};
    auto& line = ui::text(image, "CoverTip", tip, ui::centered({0, 200}, {900, 80}), 26,
                          engine::Color::rgb(0xB8C4D6));
    auto& follow = image.add<FadeWithCover>();
    follow.cover = image.get<engine::Image>();
    follow.texts = {title.get<engine::Text>(), line.get<engine::Text>()};
    follow.images = {mark.get<engine::Image>()};
    for (auto& t : follow.texts) t->color.a = FadeWithCover::words_alpha(start_alpha);
    for (auto& i : follow.images) i->color.a = FadeWithCover::words_alpha(start_alpha);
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
