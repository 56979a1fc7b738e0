/*
 * Paints a frame in layers: the 3D world with its small extra views, the sprites, the UI, then the
 * front-end's overlays, each later layer covering the earlier ones. draw stores the window
 * rectangle that the UI and the ad backdrop read, runs the layers and closes the text cache's
 * frame. signature walks the same data with the same visibility tests and hashes it, so what the
 * layers read and what it hashes have to stay in step. The 3D pass and the picture textures are
 * made on first need and kept as long as the drawer lives.
 */
#include "desktop/scene_drawer.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "desktop/house_ads.h"
#include "desktop/hud_pictures.h"
#include "desktop/text_layout.h"
#include "desktop/world_renderer.h"
#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/render/render_world.h"
#include "platform/render/sprite.h"
#include "platform/ui/ui.h"
#include "platform/vehicle/drive_controls.h"

namespace desktop {

using engine::Color;
using engine::Rect;
using engine::Vec2;
using engine::Vec3;

namespace {
Color multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// The weights add up to 1, so white gives 1 and black 0. Green counts most: pure green gives
// 0.587, just under the 0.6 limit of glyph_colour, and so gets a white glyph, while yellow gives
// 0.886 and gets a dark one.
float luminance(Color c) {
    return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
}

// A glyph reads on its picture: dark on light pictures, white on dark ones.
Color glyph_colour(Color picture) {
    Color c = luminance(picture) > 0.6f ? Color{0.08f, 0.08f, 0.1f, 1} : Color{1, 1, 1, 1};
    // The glyph takes the picture's alpha, so both fade together.
    c.a = picture.a;
    return c;
}

// The upright box around four corners in any order. For a turned sprite it is larger than the
// sprite itself, and the glyph is sized and centred by it.
Rect bounds(const std::array<Vec2, 4>& c) {
    float x0 = std::min({c[0].x, c[1].x, c[2].x, c[3].x}),
          x1 = std::max({c[0].x, c[1].x, c[2].x, c[3].x});
    float y0 = std::min({c[0].y, c[1].y, c[2].y, c[3].y}),
          y1 = std::max({c[0].y, c[1].y, c[2].y, c[3].y});
    return {x0, y0, x1 - x0, y1 - y0};
}

// A layer stretched over a whole canvas with no margin: a scene's background or a pop-up's dim
// layer, which cover the window's sides beside a portrait frame too.
bool fills_screen(const engine::UiRect& r) {
    if (!r.stretch || r.inset != 0) return false;
    // The whole chain of parents is searched, not just the nearest: a UiRect anywhere above means
    // that this one is laid out inside another element and must not be widened to the window.
    for (auto* p = r.object().parent(); p; p = p->parent())
        if (p->get<engine::UiRect>()) return false;
    return true;
}

// w is the cosine of half the angle, so this accepts turns below about half a degree. The absolute
// value is needed because q and -q are the same rotation.
bool is_identity(engine::Quat q) {
    return std::abs(q.w) > 0.99999f;
}
}  // namespace

// Not clickable wins over held down, and held down over hovered. A channel of 0.5 becomes 0.3,
// 0.375 or 0.6 in these three cases. Alpha is left alone, and the hover step moves towards 1
// without passing it, so a white button shows no hover.
Color button_feedback(Color base, bool clickable, bool hovered, bool held_down) {
    Color c = base;
    if (!clickable) {
        c.r *= 0.6f;
        c.g *= 0.6f;
        c.b *= 0.6f;
        return c;
    }
    if (held_down) {
        c.r *= 0.75f;
        c.g *= 0.75f;
        c.b *= 0.75f;
    } else if (hovered) {
        c.r += (1 - c.r) * 0.2f;
        c.g += (1 - c.g) * 0.2f;
        c.b += (1 - c.b) * 0.2f;
    }
    return c;
}

engine::Rect notice_box(engine::Rect v) {
    const engine::Rect banner = HouseAds::layout(v).banner;
    // At most 660 wide, with at least 20 units free on each side: a canvas 600 wide gives a box of
    // 560. The top edge comes out 72 units above the banner, the height plus the gap.
    const float w = std::min(660.0f, v.w - 40), h = 64;
    return {v.x + (v.w - w) / 2, banner.y - kNoticeGap - h, w, h};
}

engine::Rect caption_box(engine::Rect v) {
    // The box ends 4 units above the bottom edge; on a canvas 720 high that starts at 0 it runs
    // from 680 to 716.
    const float w = std::min(640.0f, v.w - 40), h = 36;
    return {v.x + (v.w - w) / 2, v.y + v.h - h - 4, w, h};
}

// Both references are kept, not owned: the renderer and the text cache must outlive the drawer,
// whose destructor still releases textures through the renderer.
SceneDrawer::SceneDrawer(GlRenderer& renderer, TextCache& texts) : gl_(renderer), texts_(texts) {}

SceneDrawer::~SceneDrawer() {
    for (const auto& [name, texture] : pictures_) gl_.release(texture);
}

// Names without a picture are stored as 0 too, so hud_picture is asked once per name and not on
// every frame. Entries stay until the destructor releases them.
TextureId SceneDrawer::picture_texture(const std::string& picture_name) {
    auto it = pictures_.find(picture_name);
    if (it != pictures_.end()) return it->second;
    RgbaPicture picture = hud_picture(picture_name);
    TextureId texture = picture.width > 0
                            ? gl_.upload_rgba(picture.width, picture.height, picture.pixels.data())
                            : 0;
    pictures_.emplace(picture_name, texture);
    return texture;
}

void SceneDrawer::text(const std::string& s, Rect box, int pixel_size, Color color,
                       engine::TextAlign align, bool bold, bool wrap, bool fit) {
    if (s.empty() || color.a <= 0) return;
    // A width of 0 means no wrapping here, so a wrapped text in a box narrower than one pixel
    // passes 1 to stay a wrapped one.
    int wrap_width = wrap ? std::max(1, static_cast<int>(box.w)) : 0;
    // The colour is not part of the request: it is applied when the rectangle is drawn, so a text
    // that only changes colour asks for the same entry.
    const TextCache::Entry* e = texts_.get(s, pixel_size, bold, wrap_width, align);
    if (!e) return;
    gl_.rect(
        place_text(box, static_cast<float>(e->width), static_cast<float>(e->height), align, fit),
        color, e->texture);
}

namespace {
// FNV-1a over the bytes of what is drawn.
class Digest {
  public:
    template <class T>
    void add(const T& value) {
        // Raw bytes stand for the value only in trivially copyable types. Strings and pictures
        // hold pointers, which say nothing about their content, and so have overloads of their
        // own.
        static_assert(std::is_trivially_copyable_v<T>);
        const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
        for (std::size_t i = 0; i < sizeof(T); ++i) mix(bytes[i]);
    }
    void add(const std::string& text) {
        // The length goes in before the characters, so that "ab" followed by "c" does not hash
        // like "a" followed by "bc".
        add(text.size());
        for (unsigned char c : text) mix(c);
    }
    void add(const engine::Picture& p) {
        add(p.name);
        add(p.glyph);
        add(p.color);
        add(p.outline);
        add(p.outline_px);
    }
    std::uint64_t value() const { return h_; }

  private:
    void mix(unsigned char c) {
        h_ ^= c;
        h_ *= 1099511628211ull;
    }
    std::uint64_t h_ = 14695981039346656037ull;
};
}  // namespace

// Values are mixed in a fixed order, and the order counts: two sprites that swap places in the
// registry change the result even if nothing else does. Anything new that draw depends on has to
// be added here, or a change to it would leave the old frame standing.
std::optional<std::uint64_t> SceneDrawer::signature(engine::Engine& engine, const HouseAds* ads,
                                                    const std::string& notice, Rect window) const {
    Digest d;
    d.add(window);
    d.add(engine.screen().width);
    d.add(engine.screen().height);
    d.add(notice);
    d.add(caption_);
    d.add(help_);
    d.add(prompts_.size());
    for (const ButtonPrompt& p : prompts_) {
        d.add(p.canvas);
        d.add(p.label);
    }
    if (ads) {
        d.add(ads->banner_shown());
        d.add(ads->rect_shown());
        d.add(ads->full_screen());
        d.add(ads->can_close());
        d.add(ads->video_seconds_left());
        // Hashed as the whole seconds of the countdown, rounded up as draw_overlays shows them:
        // 2.9 and 2.1 seconds left both give 3. The raw time would differ on every frame and make
        // each one look changed.
        d.add(static_cast<int>(std::ceil(HouseAds::kInterstitialCloseDelay - ads->open_seconds())));
    }
    d.add(engine.has_scene());
    if (!engine.has_scene()) return d.value();
    engine::Scene& scene = engine.scene();
    // No digest at all for a 3D scene, whatever was mixed in so far. This is also why the world
    // quality is not hashed.
    if (scene.find_system<engine::RenderWorld>()) return std::nullopt;
    if (engine::Camera* cam = engine::main_camera(scene)) {
        d.add(cam->background);
        d.add(cam->orthographic_size);
        d.add(cam->object().position());
        d.add(cam->object().rotation());
    }
    for (auto* s : scene.registry<engine::SpriteRenderer>()) {
        // The same test as in draw_world: a hidden sprite that moves or changes colour does not
        // cause a redraw.
        if (!s->visible || !s->enabled() || !s->object().active_in_hierarchy()) continue;
        d.add(s->world_corners());
        d.add(s->nudge);
        d.add(s->color);
        d.add(s->sorting_order);
        d.add(s->picture);
    }
    for (engine::SceneObject* o : engine::ui_draw_order(scene)) {
        if (!o->active_in_hierarchy()) continue;
        d.add(o->get<engine::UiRect>()->canvas_rect());
        d.add(o->rotation());
        if (auto* img = o->get<engine::Image>(); img && img->enabled()) {
            d.add(img->color);
            d.add(img->picture);
        }
        // The three flags that button_feedback turns into a tint; hovering alone is enough to
        // change the digest.
        if (auto* b = o->get<engine::Button>(); b && b->enabled()) {
            d.add(b->clickable);
            d.add(b->hovered);
            d.add(b->held_down);
        }
        if (auto* t = o->get<engine::Text>(); t && t->enabled()) {
            d.add(t->text);
            d.add(t->color);
            d.add(t->font_size);
            d.add(t->bold);
            d.add(t->align);
        }
    }
    return d.value();
}

void SceneDrawer::draw(engine::Engine& engine, const HouseAds* ads, const std::string& notice,
                       Rect window) {
    // Set before the layers run, because draw_ui and draw_overlays stretch full-screen boxes to
    // it.
    window_ = window;
    if (engine.has_scene()) {
        draw_world(engine);
        draw_ui(engine);
    }
    draw_overlays(engine, ads, notice);
    // Comes after the last layer, since each of them may still ask the cache for texts.
    texts_.end_frame();
}

void SceneDrawer::draw_world(engine::Engine& engine) {
    engine::Camera* cam = engine::main_camera(engine.scene());
    // Without a main camera neither the 3D world nor the sprites can be projected; the UI and the
    // overlays are still drawn by the caller.
    if (!cam) return;
    // The 3D pass is made with the first scene that has a world to draw: the start-up screen and
    // the menus, which have none, open without waiting for its shaders.
    if (!world3d_tried_ && engine.scene().find_system<engine::RenderWorld>()) {
        // Set before the outcome is known, so a failed init is logged once and not tried again on
        // each frame. The sprites are drawn all the same.
        world3d_tried_ = true;
        auto w = std::make_unique<WorldRenderer>();
        std::string error;
        if (w->init(error))
            world3d_ = std::move(w);
        else
            engine.log().write("the window draws no 3D world: " + error);
    }
    // Once made, the pass runs for every scene with a main camera, including later ones that have
    // no RenderWorld.
    if (world3d_) {
        // The 3D pass issues its own drawing calls, so the 2D renderer is flushed before it and
        // gets its state back after it. Keep world3d_ calls between flush and restore_state, and
        // the sprites after both.
        gl_.flush();
        gl_.set_frame_viewport(engine.screen().width, engine.screen().height);
        world3d_->set_quality(world_quality_);
        world3d_->draw(engine.scene(), *cam);
        // One more shader variant a frame, so that none waits for its first use.
        world3d_->warm_up();
        if (!world3d_->error().empty() && !world3d_error_logged_) {
            world3d_error_logged_ = true;
            engine.log().write("the window leaves out meshes whose shader does not build: " +
                               world3d_->error());
        }
        gl_.restore_state();
        draw_overlay_views(engine);
    }
    std::vector<engine::SpriteRenderer*> sprites;
    for (auto* s : engine.scene().registry<engine::SpriteRenderer>())
        if (s->visible && s->enabled() && s->object().active_in_hierarchy()) sprites.push_back(s);
    // A stable sort keeps sprites of equal order in registry order. With an unstable one,
    // overlapping sprites could change places from frame to frame.
    std::stable_sort(sprites.begin(), sprites.end(),
                     [](auto* a, auto* b) { return a->sorting_order < b->sorting_order; });
    for (auto* s : sprites) {
        std::array<Vec3, 4> world = s->world_corners();
        for (Vec3& corner : world) corner = corner + s->nudge;
        std::array<Vec2, 4> screen;
        bool in_front = true;
        for (std::size_t i = 0; i < 4; ++i) {
            Vec3 p = cam->world_to_screen(world[i]);
            // A perspective camera needs all four corners beyond the near plane, because a point
            // behind the eye would project to a mirrored place. One corner too near leaves out the
            // whole sprite. An orthographic camera has no such limit.
            in_front = in_front && (cam->orthographic || p.z > cam->near_clip);
            screen[i] = {p.x, p.y};
        }
        if (!in_front) continue;
        Color c = multiply(s->picture.color, s->color);
        if (s->picture.outline_px > 0) {
            // The border is the whole picture in the outline's colour, the fill drawn inside it.
            gl_.quad(screen, multiply(s->picture.outline, s->color));
            // The projected corners are replaced by the inner ones, so the fill below and the
            // glyph after it both fit inside the border.
            std::array<Vec3, 4> inner = s->world_corners(static_cast<float>(s->picture.outline_px));
            for (std::size_t i = 0; i < 4; ++i) {
                Vec3 p = cam->world_to_screen(inner[i] + s->nudge);
                screen[i] = {p.x, p.y};
            }
        }
        gl_.quad(screen, c);
        if (!s->picture.glyph.empty()) {
            Rect b = bounds(screen);
            // The glyph is 60% of the shorter side: a box of 100 by 50 pixels gives 30.
            text(s->picture.glyph, b, static_cast<int>(std::min(b.w, b.h) * 0.6f), glyph_colour(c),
                 engine::TextAlign::Center, true, false);
        }
    }
}

// The small views over the main one (the cab's mirror), each in its part of the frame: no
// shadows and a shorter way ahead, for they are small.
void SceneDrawer::draw_overlay_views(engine::Engine& engine) {
    const engine::Screen& screen = engine.screen();
    const auto* cameras = engine.scene().find_registry<engine::Camera>();
    if (!cameras) return;
    WorldQuality small = world_quality_;
    small.shadow_map = 0;
    // A minimum rather than a plain 150, so a preset that already draws less far is not raised.
    small.draw_distance = std::min(small.draw_distance, 150.0f);
    for (engine::Camera* c : cameras->items()) {
        if (!c->overlay || !c->is_active_and_enabled()) continue;
        const float w = static_cast<float>(screen.width), h = static_cast<float>(screen.height);
        // The viewport is in fractions of the frame: x 0.25 and width 0.5 on a screen 1280 wide
        // give a part that starts at 320 and is 640 wide.
        const Rect part{c->viewport.x * w, c->viewport.y * h, c->viewport.w * w, c->viewport.h * h};
        // A part under two pixels either way is left out, which also covers an empty viewport.
        if (part.w < 2 || part.h < 2) continue;
        gl_.flush();
        gl_.set_frame_sub_viewport(part);
        world3d_->set_quality(small);
        world3d_->draw_overlay(engine.scene(), *c);
        // The main view's quality is put back after each view, so the small settings do not leak
        // into later drawing.
        world3d_->set_quality(world_quality_);
        gl_.restore_state();
    }
}

// Objects come in drawing order and are painted one by one, each covering the ones before it. An
// object's own image comes first, its glyph next and its text last.
void SceneDrawer::draw_ui(engine::Engine& engine) {
    const engine::Screen& screen = engine.screen();
    const float scale = screen.canvas_scale();
    // The driving controls a finger holds are drawn pressed, as a held button is.
    const auto* drives = engine.scene().find_registry<engine::DriveControls>();
    auto held_control = [&](const engine::SceneObject& o) {
        if (!drives) return false;
        for (const engine::DriveControls* d : drives->items())
            if (d->is_active_and_enabled() && d->holds(o)) return true;
        return false;
    };
    for (engine::SceneObject* o : engine::ui_draw_order(engine.scene())) {
        if (!o->active_in_hierarchy()) continue;
        auto* ui = o->get<engine::UiRect>();
        Rect r = ui->canvas_rect();
        Vec2 tl = screen.canvas_to_screen({r.x, r.y});
        Rect box{tl.x, tl.y, r.w * scale, r.h * scale};
        // The replacement happens before the image and the text are placed, so both use the whole
        // window.
        if (fills_screen(*ui)) box = window_;

        if (auto* img = o->get<engine::Image>(); img && img->enabled()) {
            Color c = multiply(img->picture.color, img->color);
            // An enabled button decides its own tint; the driving controls are asked only for
            // images without one. A held control gets the pressed tint, 0.75 of each colour
            // channel.
            if (auto* b = o->get<engine::Button>(); b && b->enabled())
                c = button_feedback(c, b->clickable, b->hovered, b->held_down);
            else if (held_control(*o))
                c = button_feedback(c, true, false, true);
            const TextureId texture = picture_texture(img->picture.name);
            engine::Quat q = o->rotation();
            // The upright case needs no corner maths and goes out as a plain rectangle.
            if (is_identity(q)) {
                gl_.rect(box, c, texture);
            } else {
                Vec2 centre{box.x + box.w / 2, box.y + box.h / 2};
                std::array<Vec2, 4> corners;
                const std::array<Vec2, 4> offsets = {Vec2{-box.w / 2, -box.h / 2},
                                                     {box.w / 2, -box.h / 2},
                                                     {box.w / 2, box.h / 2},
                                                     {-box.w / 2, box.h / 2}};
                for (std::size_t i = 0; i < 4; ++i) {
                    // Screen y grows downwards while the rotation expects it upwards, so y is
                    // flipped before the turn and again after it. A quarter turn anticlockwise
                    // takes the offset (10, 0) to (0, 10), which lands 10 pixels above the centre.
                    Vec3 turned = q * Vec3{offsets[i].x, -offsets[i].y, 0};  // y up for the turn
                    corners[i] = {centre.x + turned.x, centre.y - turned.y};
                }
                gl_.quad(corners, c, texture);
            }
            // The glyph stands in for a missing picture, so an image with a texture shows none.
            // Like the text below, it is placed in the upright box even when the image is turned.
            if (!img->picture.glyph.empty() && !texture)
                text(img->picture.glyph, box, static_cast<int>(std::min(box.w, box.h) * 0.6f),
                     glyph_colour(c), engine::TextAlign::Center, true, false);
        }
        if (auto* t = o->get<engine::Text>(); t && t->enabled())
            text(t->text, box,
                 static_cast<int>(std::lround(static_cast<float>(t->font_size) * scale)), t->color,
                 t->align, t->bold);
    }
}

// All boxes are worked out in canvas units and converted by to_screen. The blocks run from the
// bottom up: ads, pad prompts, notice, caption and help, so the help panel covers the rest.
void SceneDrawer::draw_overlays(engine::Engine& engine, const HouseAds* ads,
                                const std::string& notice) {
    const engine::Screen& screen = engine.screen();
    const float s = screen.canvas_scale();
    auto to_screen = [&](Rect r) {
        Vec2 p = screen.canvas_to_screen({r.x, r.y});
        return Rect{p.x, p.y, r.w * s, r.h * s};
    };
    // Never below 6 pixels, so that small windows keep a drawable text: size 20 at a scale of 0.2
    // would be 4 and becomes 6.
    auto px = [&](float canvas_size) { return std::max(6, static_cast<int>(canvas_size * s)); };
    const Color ink{1, 1, 1, 1}, accent = Color::rgb(0xF2A33A), panel = Color::rgb(0x14213D, 0.96f);
    const Color tag_colour = Color::rgb(0xFFD166);

    if (ads) {
        HouseAds::Layout l = HouseAds::layout(screen.visible_canvas());
        if (ads->rect_shown()) {
            Rect r = to_screen(l.rect_box);
            gl_.rect(r, accent);
            // The frame is what remains visible of the accent rectangle under a smaller panel,
            // here 4 units on each side.
            gl_.rect({r.x + 4 * s, r.y + 4 * s, r.w - 8 * s, r.h - 8 * s}, panel);
            text("ZEPHYRAN", {r.x + 8 * s, r.y + 36 * s, r.w - 16 * s, 60 * s}, px(36), accent,
                 engine::TextAlign::Center, true, false, true);
            text("New buses wait in the garage.\nDrive, park and puzzle.",
                 {r.x + 16 * s, r.y + 100 * s, r.w - 32 * s, 110 * s}, px(20), ink);
            text("Ad", {r.x + 8 * s, r.y + 6 * s, 40 * s, 24 * s}, px(16), tag_colour,
                 engine::TextAlign::Left);
        }
        if (ads->banner_shown()) {
            Rect r = to_screen(l.banner);
            gl_.rect(r, accent);
            gl_.rect({r.x + 3 * s, r.y + 3 * s, r.w - 6 * s, r.h - 6 * s}, panel);
            text("ZEPHYRAN  -  thirty block puzzles in the main menu",
                 {r.x + 56 * s, r.y, r.w - 66 * s, r.h}, px(20), ink, engine::TextAlign::Center,
                 false, false, true);
            text("Ad", {r.x + 10 * s, r.y, 40 * s, r.h}, px(18), tag_colour,
                 engine::TextAlign::Left);
        }
        if (ads->full_screen() != HouseAds::FullScreen::None) {
            Rect full = to_screen(l.full_screen);
            // Opaque: nothing of the game shows through the ad's words.
            gl_.rect(window_, Color::rgb(0x0B1220));
            // The words keep a margin inside the screen in either orientation.
            Rect words{full.x + 48 * s, full.y + full.h * 0.25f, full.w - 96 * s, 0};
            bool video = ads->full_screen() == HouseAds::FullScreen::Video;
            text(video ? "Rewarded video" : "ZEPHYRAN", {words.x, words.y, words.w, 120 * s},
                 px(video ? 64 : 96), accent, engine::TextAlign::Center, true, false, true);
            std::string line =
                video ? "Your reward in " + std::to_string(ads->video_seconds_left()) + " s"
                      : "Drive, park, and solve all thirty puzzles.";
            text(line, {words.x, words.y + 140 * s, words.w, 120 * s}, px(36), ink);
            if (video)
                text("Closing now gives no reward.", {words.x, words.y + 260 * s, words.w, 60 * s},
                     px(24), Color{0.75f, 0.78f, 0.85f, 1});
            Rect close = to_screen(l.close_button);
            if (ads->can_close()) {
                gl_.rect(close, Color{1, 1, 1, 0.15f});
                text("X", close, px(48), ink, engine::TextAlign::Center, true, false);
            } else {
                int left = static_cast<int>(
                    std::ceil(HouseAds::kInterstitialCloseDelay - ads->open_seconds()));
                // The rounded-up time can reach 0 just before closing is allowed; the lower limit
                // keeps a 1 on show until the X replaces it.
                text(std::to_string(std::max(1, left)), close, px(36), Color{0.6f, 0.64f, 0.7f, 1});
            }
            text("Ad", {full.x + 24 * s, full.y + 24 * s, 60 * s, 40 * s}, px(24), tag_colour,
                 engine::TextAlign::Left);
        }
    }
    // A pad button's name in a badge on the top-left corner of the button it presses, clear of
    // the button's centred words.
    for (const ButtonPrompt& p : prompts_) {
        const float size = 40;
        const Rect shown = screen.visible_canvas();
        // A badge is square for one or two characters and grows by 20 units for each further one:
        // "A" gives 40, a label of five characters 100.
        const float w = size * std::max(1.0f, 0.5f * static_cast<float>(p.label.size()));
        // Kept on screen for a button at its edge.
        Rect r = to_screen({std::max(shown.x, p.canvas.x - size * 0.35f),
                            std::max(shown.y, p.canvas.y - size * 0.35f), w, size});
        gl_.rect(r, accent);
        gl_.rect({r.x + 3 * s, r.y + 3 * s, r.w - 6 * s, r.h - 6 * s}, Color::rgb(0x0B1220));
        text(p.label, r, px(24), ink, engine::TextAlign::Center, true, false, true);
    }
    if (!notice.empty()) {
        Rect r = to_screen(notice_box(screen.visible_canvas()));
        gl_.rect(r, Color{0, 0, 0, 0.8f});
        text(notice, {r.x + 12 * s, r.y, r.w - 24 * s, r.h}, px(24), ink, engine::TextAlign::Center,
             false, false, true);
    }
    if (!caption_.empty()) {
        Rect r = to_screen(caption_box(screen.visible_canvas()));
        gl_.rect(r, Color{0, 0, 0, 0.6f});
        text(caption_, {r.x + 10 * s, r.y, r.w - 20 * s, r.h}, px(20), tag_colour,
             engine::TextAlign::Center, false, false, true);
    }
    if (!help_.empty()) {
        Vec2 c = screen.reference_canvas();
        // As tall as its lines: a title, then the rest.
        const auto lines = static_cast<float>(std::count(help_.begin(), help_.end(), '\n'));
        // 18 above the title, 48 for the title and 12 at the bottom make the 78; each line break
        // adds 36. A title with ten lines under it needs 438 units, unless the canvas is lower.
        const float w = std::min(c.x - 40, 1080.0f), h = std::min(c.y - 20, 78 + 36 * lines);
        Rect r = to_screen({(c.x - w) / 2, (c.y - h) / 2, w, h});
        gl_.rect(r, accent);
        gl_.rect({r.x + 3 * s, r.y + 3 * s, r.w - 6 * s, r.h - 6 * s}, panel);
        // One text per line: each is fitted to the panel's width on its own.
        float y = r.y + 18 * s;
        std::size_t start = 0;
        bool first = true;
        // The last line has no break after it, so end becomes the text's size and start then
        // passes it, which ends the loop. An empty line draws nothing but still moves y down.
        while (start <= help_.size()) {
            std::size_t end = help_.find('\n', start);
            if (end == std::string::npos) end = help_.size();
            std::string line = help_.substr(start, end - start);
            text(line, {r.x + 20 * s, y, r.w - 40 * s, 36 * s}, px(first ? 28 : 20),
                 first ? accent : ink, engine::TextAlign::Center, first, false, true);
            y += (first ? 48 : 36) * s;
            first = false;
            start = end + 1;
        }
    }
}

}  // namespace desktop
