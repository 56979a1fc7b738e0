#pragma once

// Where each text of the UI puts its ink when the window draws it (the DejaVu font through
// SDL2_ttf, wrapped and placed as the window's drawer does), and the faults a player would see:
// ink outside the text's own box or outside the panel it stands on, and two texts drawn over
// each other with nothing opaque between them.
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "desktop/hud_pictures.h"
#include "desktop/text_cache.h"
#include "desktop/text_layout.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/screen.h"
#include "platform/ui/ui.h"

namespace text_fit {

// The ink of a text as SDL2_ttf renders it: the rendered size and the box round its inked
// pixels, relative to the rendered picture.
struct Rendered {
    float width = 0, height = 0;
    engine::Rect ink{};
    bool any = false;
};

class Fonts {
  public:
    // `light_hinting`: as the window draws at its high quality preset.
    explicit Fonts(bool light_hinting = false) : light_(light_hinting) {}
    bool light_hinting() const { return light_; }
    bool open() {
        auto regular = desktop::find_font(false), bold = desktop::find_font(true);
        if (!regular || !bold || TTF_Init() != 0) return false;
        regular_ = regular->string();
        bold_ = bold->string();
        opened_ = true;
        return true;
    }
    ~Fonts() {
        for (auto& [key, f] : fonts_)
            if (f) TTF_CloseFont(f);
        if (opened_) TTF_Quit();
    }

    const Rendered& render(const std::string& text, int pixel_size, bool bold, int wrap,
                           engine::TextAlign align) {
        pixel_size = std::clamp(pixel_size, 4, 400);
        auto key = std::make_tuple(text, pixel_size, bold, wrap, static_cast<int>(align));
        if (auto it = rendered_.find(key); it != rendered_.end()) return it->second;
        Rendered& r = rendered_[key];
        TTF_Font* f = font(pixel_size, bold);
        if (!f) return r;
        TTF_SetFontWrappedAlign(f, align == engine::TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                   : align == engine::TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                       : TTF_WRAPPED_ALIGN_CENTER);
        SDL_Surface* drawn = TTF_RenderUTF8_Blended_Wrapped(
            f, text.c_str(), SDL_Color{255, 255, 255, 255}, static_cast<Uint32>(wrap));
        if (!drawn) return r;
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(drawn);
        if (!rgba) return r;
        r.width = static_cast<float>(rgba->w);
        r.height = static_cast<float>(rgba->h);
        int x0 = rgba->w, y0 = rgba->h, x1 = -1, y1 = -1;
        SDL_LockSurface(rgba);
        for (int y = 0; y < rgba->h; ++y) {
            const auto* row = static_cast<const unsigned char*>(rgba->pixels) +
                              static_cast<std::ptrdiff_t>(y) * rgba->pitch;
            for (int x = 0; x < rgba->w; ++x)
                if (row[x * 4 + 3] > 40) {
                    x0 = std::min(x0, x);
                    x1 = std::max(x1, x);
                    y0 = std::min(y0, y);
                    y1 = std::max(y1, y);
                }
        }
        SDL_UnlockSurface(rgba);
        SDL_FreeSurface(rgba);
        if (x1 >= 0) {
            r.any = true;
            r.ink = {static_cast<float>(x0), static_cast<float>(y0),
                     static_cast<float>(x1 - x0 + 1), static_cast<float>(y1 - y0 + 1)};
        }
        return r;
    }

  private:
    TTF_Font* font(int pixel_size, bool bold) {
        auto key = std::make_pair(pixel_size, bold);
        if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
        TTF_Font* f = TTF_OpenFont((bold ? bold_ : regular_).c_str(), pixel_size);
        if (f) TTF_SetFontHinting(f, light_ ? TTF_HINTING_LIGHT : TTF_HINTING_NORMAL);
        fonts_[key] = f;
        return f;
    }

    bool light_;
    std::string regular_, bold_;
    bool opened_ = false;
    std::map<std::pair<int, bool>, TTF_Font*> fonts_;
    std::map<std::tuple<std::string, int, bool, int, int>, Rendered> rendered_;
};

inline std::string path_of(const engine::SceneObject& o) {
    std::string p = o.name;
    for (auto* up = o.parent(); up; up = up->parent()) p = up->name + "/" + p;
    return p;
}

inline std::string show(engine::Rect r) {
    std::ostringstream s;
    s << "[" << std::lround(r.x) << "," << std::lround(r.y) << " " << std::lround(r.w) << "x"
      << std::lround(r.h) << "]";
    return s.str();
}

inline bool inside(engine::Rect inner, engine::Rect outer, float slack = 1) {
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack &&
           inner.x + inner.w <= outer.x + outer.w + slack &&
           inner.y + inner.h <= outer.y + outer.h + slack;
}

inline std::optional<engine::Rect> overlap(engine::Rect a, engine::Rect b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    if (x1 - x0 < 1 || y1 - y0 < 1) return std::nullopt;
    return engine::Rect{x0, y0, x1 - x0, y1 - y0};
}

// One screen's layout of UI elements, in drawing order.
class Screen {
  public:
    Screen(Fonts& fonts, const engine::Screen& screen) : fonts_(fonts), screen_(screen) {}

    // Elements drawn in this order (later on top). Texts count when they show ink at
    // `min_alpha` or more.
    void add(const engine::SceneObject& o, float min_alpha = 0.05f) {
        const auto* ui = o.get<engine::UiRect>();
        if (!ui) return;
        const engine::Rect box = to_screen(ui->canvas_rect());
        if (const auto* img = o.get<engine::Image>(); img && img->enabled()) {
            const float a = img->color.a * img->picture.color.a;
            if (a > 0) covers_.push_back({&o, box, a, order_});
        }
        const auto* t = o.get<engine::Text>();
        if (t && t->enabled() && !t->text.empty() && t->color.a >= min_alpha) {
            const float scale = screen_.canvas_scale();
            const int px = static_cast<int>(std::lround(static_cast<float>(t->font_size) * scale));
            const int wrap = std::max(1, static_cast<int>(box.w));
            const Rendered& r = fonts_.render(t->text, px, t->bold, wrap, t->align);
            if (r.any) {
                const engine::Rect at =
                    desktop::place_text(box, r.width, r.height, t->align, false);
                texts_.push_back(
                    {&o, t->text, box, {at.x + r.ink.x, at.y + r.ink.y, r.ink.w, r.ink.h}, order_});
            }
        }
        // An image the window has no picture of is drawn as its glyph, a text of its own.
        const auto* img = o.get<engine::Image>();
        if (img && img->enabled() && !img->picture.glyph.empty() && img->color.a >= min_alpha &&
            !has_picture(img->picture.name)) {
            const int px = static_cast<int>(std::min(box.w, box.h) * 0.6f);
            const Rendered& r =
                fonts_.render(img->picture.glyph, px, true, 0, engine::TextAlign::Center);
            if (r.any) {
                const engine::Rect at =
                    desktop::place_text(box, r.width, r.height, engine::TextAlign::Center, false);
                texts_.push_back({&o,
                                  img->picture.glyph,
                                  box,
                                  {at.x + r.ink.x, at.y + r.ink.y, r.ink.w, r.ink.h},
                                  order_});
            }
        }
        ++order_;
    }

    // What a player would see wrong on this screen.
    std::vector<std::string> faults() const {
        std::vector<std::string> out;
        for (const Shown& t : texts_) {
            const std::string who = path_of(*t.object) + " \"" + t.text + "\"";
            if (!inside(t.ink, t.box))
                out.push_back(who + " shows ink at " + show(t.ink) + " outside its box " +
                              show(t.box));
            // The panel (or button) the text stands on holds it too.
            for (auto* up = t.object->parent(); up; up = up->parent()) {
                const auto* img = up->get<engine::Image>();
                const auto* ui = up->get<engine::UiRect>();
                if (!img || !ui || !img->enabled() || img->color.a * img->picture.color.a < 0.3f)
                    continue;
                // (A text laid out beside its parent, a note under a button, is not on it.)
                const engine::Rect panel = to_screen(ui->canvas_rect());
                if (inside(t.box, panel) && !inside(t.ink, panel))
                    out.push_back(who + " runs out of " + up->name + " " + show(panel) +
                                  " (ink at " + show(t.ink) + ")");
                break;
            }
        }
        // An image drawn over part of a text hides that part (one over all of it hides the text,
        // as a panel over the HUD does).
        for (const Shown& t : texts_)
            for (const Cover& c : covers_) {
                // A one-sign text (a lock's shackle) is a part of a picture drawn over it.
                if (is_one_sign(t.text)) continue;
                if (c.order <= t.order || c.alpha < 0.3f || !overlap(t.ink, c.box) ||
                    inside(t.ink, c.box, 0) || hidden_between(t.order, c.order, t.ink))
                    continue;
                out.push_back(path_of(*t.object) + " \"" + t.text + "\" is partly hidden under " +
                              path_of(*c.object) + " " + show(c.box));
            }
        for (std::size_t i = 0; i < texts_.size(); ++i)
            for (std::size_t j = i + 1; j < texts_.size(); ++j) {
                auto both = overlap(texts_[i].ink, texts_[j].ink);
                if (!both || hidden_between(texts_[i].order, texts_[j].order, *both)) continue;
                out.push_back(path_of(*texts_[j].object) + " \"" + texts_[j].text +
                              "\" is drawn over " + path_of(*texts_[i].object) + " \"" +
                              texts_[i].text + "\" at " + show(*both));
            }
        return out;
    }

    // Something the window draws over the scene (the bottom banner, a notice), on the canvas: no
    // button and no text's ink of the scene may come within `keep_clear` canvas pixels of it.
    void add_overlay(const std::string& name, engine::Rect canvas_box, float keep_clear) {
        overlays_.push_back({name, to_screen(canvas_box), keep_clear * screen_.canvas_scale()});
    }

    // What stands too close to the window's overlays, and texts drawn across the edge of a
    // picture beneath them (an icon, a plate, another button) that still shows through.
    std::vector<std::string> clearance_faults() const {
        std::vector<std::string> out;
        for (const Overlay& ov : overlays_) {
            const engine::Rect zone{ov.box.x - ov.clear, ov.box.y - ov.clear,
                                    ov.box.w + 2 * ov.clear, ov.box.h + 2 * ov.clear};
            for (const Cover& c : covers_)
                if (c.object->get<engine::Button>() && overlap(c.box, zone))
                    out.push_back(path_of(*c.object) + " " + show(c.box) + " comes within " +
                                  std::to_string(std::lround(ov.clear)) + " px of the " + ov.name +
                                  " " + show(ov.box));
            for (const Shown& t : texts_)
                if (overlap(t.ink, zone))
                    out.push_back(path_of(*t.object) + " \"" + t.text + "\" comes within " +
                                  std::to_string(std::lround(ov.clear)) + " px of the " + ov.name +
                                  " " + show(ov.box));
        }
        for (const Shown& t : texts_)
            for (const Cover& c : covers_) {
                if (c.order >= t.order || c.alpha < 0.3f || is_one_sign(t.text)) continue;
                if (holds(*c.object, t.object)) continue;  // the text stands on it
                // Another canvas's pictures beneath (the scenery behind every panel) are the
                // background; within one panel a text across a picture is a layout fault.
                if (root_of(*c.object) != root_of(*t.object)) continue;
                if (!overlap(t.ink, c.box) || inside(t.ink, c.box, 0)) continue;
                if (veiled_between(c.order, t.order, t.ink)) continue;
                out.push_back(path_of(*t.object) + " \"" + t.text + "\" is drawn across " +
                              path_of(*c.object) + " " + show(c.box));
            }
        return out;
    }

    std::size_t texts() const { return texts_.size(); }

  private:
    struct Shown {
        const engine::SceneObject* object;
        std::string text;
        engine::Rect box, ink;
        int order;
    };
    struct Cover {
        const engine::SceneObject* object;
        engine::Rect box;
        float alpha;
        int order;
    };
    struct Overlay {
        std::string name;
        engine::Rect box;
        float clear;
    };
    static const engine::SceneObject* root_of(const engine::SceneObject& o) {
        const engine::SceneObject* r = &o;
        while (r->parent()) r = r->parent();
        return r;
    }
    // `o` is `text` or one of the objects it stands under.
    static bool holds(const engine::SceneObject& o, const engine::SceneObject* text) {
        for (; text; text = text->parent())
            if (text == &o) return true;
        return false;
    }
    // A nearly opaque image between the two over all of where they meet: what lies under it
    // does not show through (a shade that lets an icon show does not count).
    bool veiled_between(int below, int above, engine::Rect where) const {
        for (const Cover& c : covers_)
            if (c.order > below && c.order < above && c.alpha >= 0.9f && inside(where, c.box, 0))
                return true;
        return false;
    }

    static bool is_one_sign(const std::string& s) {
        std::size_t signs = 0;
        for (unsigned char c : s) signs += (c & 0xC0) != 0x80;
        return signs == 1;
    }
    engine::Rect to_screen(engine::Rect r) const {
        const engine::Vec2 tl = screen_.canvas_to_screen({r.x, r.y});
        const float s = screen_.canvas_scale();
        return {tl.x, tl.y, r.w * s, r.h * s};
    }
    // An image at least half opaque (a panel's dim layer, a cover), drawn between the two over
    // all of where they meet: what lies under it is behind the panel on top.
    bool hidden_between(int below, int above, engine::Rect where) const {
        for (const Cover& c : covers_)
            if (c.order > below && c.order < above && c.alpha >= 0.5f && inside(where, c.box, 0))
                return true;
        return false;
    }

    static bool has_picture(const std::string& name) {
        static std::map<std::string, bool> known;
        auto it = known.find(name);
        if (it == known.end()) it = known.emplace(name, desktop::hud_picture(name).width > 0).first;
        return it->second;
    }

    Fonts& fonts_;
    const engine::Screen& screen_;
    std::vector<Shown> texts_;
    std::vector<Cover> covers_;
    std::vector<Overlay> overlays_;
    int order_ = 0;
};

// The elements of one canvas as it shows when it is shown: every object under it whose own flags
// are on, in hierarchy (drawing) order, whether or not the canvas is shown now.
// `shown` (and the objects it stands under) counts as shown even where its own flag is off now:
// a note that a rule shows with its text.
inline bool holds(const engine::SceneObject& o, const engine::SceneObject* shown) {
    for (; shown; shown = shown->parent())
        if (shown == &o) return true;
    return false;
}
inline void add_canvas(Screen& screen, const engine::SceneObject& canvas,
                       const engine::SceneObject* shown = nullptr) {
    screen.add(canvas, 0);
    for (const engine::SceneObject* c : canvas.children())
        if (c->active_self() || holds(*c, shown)) add_canvas(screen, *c, shown);
}

// What the screen shows now: every active UI element in drawing order.
inline void add_shown(Screen& screen, const engine::Scene& scene) {
    for (engine::SceneObject* o : engine::ui_draw_order(scene)) screen.add(*o);
}

}  // namespace text_fit
