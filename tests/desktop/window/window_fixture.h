#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "desktop/bitmap.h"
#include "desktop/desktop_app.h"
#include "desktop/window/xvfb_display.h"
#include "platform/core/engine.h"
#include "platform/temp_dir.h"
#include "platform/ui/ui.h"

// The game in a real window on a private X server, driven by real SDL events: buttons are
// found by name and pressed where they stand on the screen.
class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        XvfbDisplay& x = XvfbDisplay::shared();
        if (!x.running()) GTEST_SKIP() << "no X server for window tests: " << x.problem();
        options.data_dir = dir.path();
        options.fresh = true;
        adjust_options();
        open_app();
    }
    // A fixture that opens the window differently sets its options here.
    virtual void adjust_options() {}

    void open_app() {
        app.reset();
        app = std::make_unique<desktop::DesktopApp>(options, out, err);
        std::string error;
        ASSERT_TRUE(app->open(error)) << error;
        // The X server's own pointer starts mid-screen, over the window: move it off, so only
        // the tests' events hover anything.
        SDL_WarpMouseGlobal(0, 0);
    }

    engine::Engine& game() { return app->engine(); }

    void run_seconds(double seconds, double dt = 1.0 / 30) {
        for (long i = std::lround(seconds / dt); i > 0; --i) app->step(dt);
    }
    bool run_until(const std::function<bool()>& done, double max_seconds = 20,
                   double dt = 1.0 / 30) {
        for (double t = 0; t < max_seconds; t += dt) {
            if (done()) return true;
            app->step(dt);
        }
        return done();
    }
    bool reach_scene(int index, double max_seconds = 20) {
        return run_until(
            [&] {
                return game().has_scene() && game().scene().index() == index &&
                       !game().pending_scene();
            },
            max_seconds);
    }

    // A canvas point as a window point (what the mouse would be over): the scene's screen is its
    // frame in the window (a portrait scene's frame is centred in a wider window).
    engine::Vec2 window_point(engine::Vec2 canvas) {
        return frame_to_window(game().screen().canvas_to_screen(canvas));
    }
    engine::Vec2 frame_to_window(engine::Vec2 screen_point) {
        return {screen_point.x + app->frame().x, screen_point.y + app->frame().y};
    }
    // Sizes the window as a player would drag it, then lets the game see the new size.
    void size_window(int width, int height) {
        SDL_SetWindowSize(app->window(), width, height);
        run_until(
            [&] {
                int w = 0, h = 0;
                SDL_GetWindowSize(app->window(), &w, &h);
                return w == width && h == height;
            },
            5);
        app->step(1.0 / 30);
    }

    // A key pressed and released, then one frame.
    void press_key(SDL_Keycode key, double dt = 1.0 / 30) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        SDL_PushEvent(&e);
        e.type = SDL_KEYUP;
        SDL_PushEvent(&e);
        app->step(dt);
    }
    void push_mouse(Uint32 type, engine::Vec2 window) {
        SDL_Event e{};
        e.type = type;
        int x = static_cast<int>(window.x), y = static_cast<int>(window.y);
        if (type == SDL_MOUSEMOTION) {
            e.motion.windowID = SDL_GetWindowID(app->window());
            e.motion.state = held_ ? SDL_BUTTON_LMASK : 0;
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.windowID = SDL_GetWindowID(app->window());
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            e.button.x = x;
            e.button.y = y;
            held_ = type == SDL_MOUSEBUTTONDOWN;
        }
        SDL_PushEvent(&e);
    }

    void click_canvas(engine::Vec2 canvas) {
        engine::Vec2 w = window_point(canvas);
        push_mouse(SDL_MOUSEMOTION, w);
        push_mouse(SDL_MOUSEBUTTONDOWN, w);
        app->step(1.0 / 30);
        push_mouse(SDL_MOUSEBUTTONUP, w);
        app->step(1.0 / 30);
    }

    engine::SceneObject* find(const std::string& name) {
        if (!game().has_scene()) return nullptr;
        if (name.find('/') != std::string::npos) return game().scene().find_path(name);
        auto all = game().scene().find_all_named(name);
        return all.size() == 1 ? all.front() : nullptr;
    }

    engine::Rect canvas_rect(const std::string& name) {
        engine::SceneObject* o = find(name);
        EXPECT_NE(o, nullptr) << "no single object named " << name;
        if (!o || !o->get<engine::UiRect>()) return {};
        return o->get<engine::UiRect>()->canvas_rect();
    }

    // Clicks the on-screen centre of a UI object found by name.
    void click(const std::string& name) {
        engine::SceneObject* o = find(name);
        ASSERT_NE(o, nullptr) << "no single object named " << name;
        ASSERT_TRUE(o->active_in_hierarchy()) << name << " is not shown";
        click_canvas(o->get<engine::UiRect>()->canvas_rect().center());
    }

    // Presses at `from`, moves in steps to `to` over `seconds`, releases (canvas points).
    void drag_canvas(engine::Vec2 from, engine::Vec2 to, double seconds, double dt = 1.0 / 60) {
        push_mouse(SDL_MOUSEMOTION, window_point(from));
        push_mouse(SDL_MOUSEBUTTONDOWN, window_point(from));
        app->step(dt);
        int steps = std::max(1, static_cast<int>(std::llround(seconds / dt)));
        for (int i = 1; i <= steps; ++i) {
            float f = static_cast<float>(i) / static_cast<float>(steps);
            push_mouse(SDL_MOUSEMOTION, window_point(from + (to - from) * f));
            app->step(dt);
        }
        push_mouse(SDL_MOUSEBUTTONUP, window_point(to));
        app->step(dt);
    }

    // Takes a screenshot and keeps it in the build's screenshots folder.
    desktop::Bitmap screenshot(const std::string& name) {
        desktop::Bitmap b = app->screenshot();
        std::string error;
        EXPECT_TRUE(desktop::write_png(
            b, std::string(ZEPHYRAN_SCREENSHOT_DIR) + "/" + name + ".png", error))
            << error;
        return b;
    }

    void TearDown() override { app.reset(); }

    TempDir dir;
    desktop::WindowOptions options;
    std::ostringstream out, err;
    std::unique_ptr<desktop::DesktopApp> app;

  private:
    bool held_ = false;
};

// Pixel checks on screenshots, in window pixels.
namespace pixels {

inline int distinct_colours(const desktop::Bitmap& b, int step = 4) {
    std::set<unsigned> seen;
    for (int y = 0; y < b.height; y += step)
        for (int x = 0; x < b.width; x += step) {
            desktop::Rgb c = b.at(x, y);
            seen.insert((static_cast<unsigned>(c.r) << 16) | (static_cast<unsigned>(c.g) << 8) |
                        c.b);
        }
    return static_cast<int>(seen.size());
}

inline bool near(desktop::Rgb a, engine::Color b, int tolerance = 12) {
    auto channel = [](float v) { return static_cast<int>(v * 255.0f + 0.5f); };
    return std::abs(a.r - channel(b.r)) <= tolerance && std::abs(a.g - channel(b.g)) <= tolerance &&
           std::abs(a.b - channel(b.b)) <= tolerance;
}

// Share of the pixels inside a window rectangle that are near `colour`.
inline double share_near(const desktop::Bitmap& b, engine::Rect r, engine::Color colour,
                         int tolerance = 12) {
    int hits = 0, total = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.h); ++y)
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.w); ++x) {
            if (x < 0 || y < 0 || x >= b.width || y >= b.height) continue;
            ++total;
            hits += near(b.at(x, y), colour, tolerance);
        }
    return total ? static_cast<double>(hits) / total : 0;
}

}  // namespace pixels
