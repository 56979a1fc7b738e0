// zephyran in a web page: the windowed front-end on the page's canvas, stepped by the browser's
// animation frames, its store in the browser's IndexedDB. With ?script=NAME the page runs an
// automation script in the game first, as `zephyran --headless` would, and reports the result
// on the console and in the page's title.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/runner.h"
#include "app/script.h"
#include "desktop/desktop_app.h"
#include "platform/core/background_work.h"
#include "platform/core/engine.h"
#include "platform/store/preference_store.h"
#include "platform/ui/ui.h"
#include "web/web_services.h"
#include "web/web_store.h"

extern "C" void zephyran_page_library();  // page/library.js

namespace {

EM_JS(void, page_ready, (), { Module.zephyranReady(); });
EM_JS(void, page_mark, (const char* what), { Module.zephyranMark(UTF8ToString(what)); });
EM_JS(void, page_failed, (const char* why), { Module.zephyranFailed(UTF8ToString(why)); });
EM_JS(void, page_ended, (), { Module.zephyranEnded(); });
EM_JS(void, page_script_result, (int status, const char* title, const char* report),
      { Module.zephyranScriptResult(status, UTF8ToString(title), UTF8ToString(report)); });
EM_JS(void, page_orientation, (int portrait), { Module.zephyranOrientation(portrait != 0); });
EM_JS(void, page_audio, (int on), { Module.zephyranAudio(on != 0); });
EM_JS(void, page_scene, (int index), { Module.zephyranScene(index); });

// A script's result as the page's title: "PASS", or "FAIL line N" for the first line that
// failed (2: a line that cannot be read).
std::string result_title(int status, const std::string& report) {
    if (status == 0) return "PASS";
    std::smatch m;
    static const std::regex first_line("line ([0-9]+)");
    if (std::regex_search(report, m, first_line)) return "FAIL line " + m[1].str();
    return "FAIL";
}

// At the low presets the canvas holds half the pixels of the page's area in each direction, a
// quarter of them, and the browser stretches it over the page: phones do the same. A software
// WebGL renderer spends its time on pixels, the browser's own copy of the canvas to the screen
// among them, so a smaller buffer drawn into and stretched by the game would not do.
constexpr double kLowCanvasScale = 0.5;

struct Page {
    std::unique_ptr<engine::Advertising>
        house_ads;  // kept for the app's overlay while a script runs
    std::unique_ptr<desktop::DesktopApp> app;
    std::optional<automation::Script> script;
    int frames = 0;
    double last_ms = 0;
    int portrait = -1;
    int scene = -1;
    bool hidden = false;
    std::vector<float> step_ms;  // the last frames' time in the game's step and drawing
};
Page* page = nullptr;

void run_script() {
    std::ostringstream err;
    automation::Runner runner(page->app->engine(), {60, false}, std::cout, err);
    int status = runner.load(*page->script) ? runner.run_loaded() : 2;
    const std::string report = err.str();
    if (!report.empty()) std::cerr << report << std::flush;
    page_script_result(status, result_title(status, report).c_str(), report.c_str());
    page->script.reset();
}

// The canvas's pixels for its size on the page, at the device's pixel ratio (SDL sizes it so
// on every resize) or, at the low presets, fewer.
void fit_canvas() {
    double css_w = 0, css_h = 0;
    if (emscripten_get_element_css_size("#canvas", &css_w, &css_h) != EMSCRIPTEN_RESULT_SUCCESS)
        return;
    const bool low = page->app->engine().device().quality_level() < 2;
    const double ratio = emscripten_get_device_pixel_ratio() * (low ? kLowCanvasScale : 1.0);
    const int w = std::max(1, static_cast<int>(std::lround(css_w * ratio)));
    const int h = std::max(1, static_cast<int>(std::lround(css_h * ratio)));
    int have_w = 0, have_h = 0;
    emscripten_get_canvas_element_size("#canvas", &have_w, &have_h);
    if (w != have_w || h != have_h) emscripten_set_canvas_element_size("#canvas", w, h);
}

void frame() {
    const double now = emscripten_get_now();
    double seconds = page->last_ms > 0 ? (now - page->last_ms) / 1000.0 : 1.0 / 60;
    page->last_ms = now;
    // The hint solver and other work handed off the frame run here, between frames.
    page->app->engine().background().run_queued();
    // A script starts where a headless run does: scene 0 built, no frame run yet.
    if (page->script) {
        run_script();
        page->last_ms = emscripten_get_now();  // the script's time is not the player's
        seconds = 1.0 / 60;
    }
    fit_canvas();
    const double before = emscripten_get_now();
    const bool going = page->app->step(seconds);
    if (page->step_ms.size() >= 600) page->step_ms.erase(page->step_ms.begin());
    page->step_ms.push_back(static_cast<float>(emscripten_get_now() - before));
    if (!going) {
        emscripten_cancel_main_loop();
        page_ended();
        return;
    }
    if (++page->frames == 1) page_ready();
    const int portrait = page->app->engine().screen().portrait() ? 1 : 0;
    if (portrait != page->portrait) page_orientation(page->portrait = portrait);
    engine::Engine& game = page->app->engine();
    const int scene = game.has_scene() ? game.scene().index() : -1;
    if (scene != page->scene) page_scene(page->scene = scene);
}

// A hidden tab stops: no frames (so the game's time stands still, its time scale untouched) and
// no sound, until it is shown again.
EM_BOOL visibility(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    const bool hidden = event->hidden != 0;
    if (hidden == page->hidden) return EM_TRUE;
    page->hidden = hidden;
    page_audio(hidden ? 0 : 1);
    if (hidden) {
        emscripten_pause_main_loop();
    } else {
        page->last_ms = 0;  // the time away is not played
        emscripten_resume_main_loop();
    }
    return EM_TRUE;
}

}  // namespace

// For the page's tests and for developers at the browser's console:
// Module.ccall("zephyran_run", "string", ["string"], ["expect scene 1"]) runs script lines in the
// live game (its checks, prints and actions, with the commands of --headless) and gives back
// the status on the first line, then what the lines printed.
extern "C" EMSCRIPTEN_KEEPALIVE const char* zephyran_run(const char* text) {
    static std::string result;
    if (!page || !page->app) return "2\nthe game is not running\n";
    automation::Script lines = automation::split_script(text ? text : "");
    std::ostringstream out, err;
    automation::Runner runner(page->app->engine(), {60, false}, out, err);
    const int status = runner.load(lines) ? runner.run_loaded() : 2;
    result = std::to_string(status) + "\n" + out.str() + err.str();
    return result.c_str();
}

// Where the UI object NAME (a bare name or a path, or "op:OP" for the active, clickable button
// bound to operation OP) is drawn on the canvas, in the canvas's pixels: "x y w h", or "" when
// there is no such object with a rectangle.
extern "C" EMSCRIPTEN_KEEPALIVE const char* zephyran_rect(const char* name) {
    static std::string result;
    result.clear();
    if (!page || !page->app || !page->app->engine().has_scene() || !name) return "";
    engine::Scene& scene = page->app->engine().scene();
    const std::string wanted(name);
    engine::SceneObject* o = nullptr;
    if (wanted.starts_with("op:")) {
        const std::string op = wanted.substr(3);
        for (engine::Button* b : scene.registry<engine::Button>())
            if (b->calls(op) && b->clickable && b->object().active_in_hierarchy()) {
                o = &b->object();
                break;
            }
    } else if (wanted.find('/') != std::string::npos) {
        o = scene.find_path(wanted);
    } else {
        auto all = scene.find_all_named(wanted);
        if (all.size() == 1) o = all.front();
    }
    if (!o || !o->get<engine::UiRect>()) return "";
    const engine::Rect r = o->get<engine::UiRect>()->canvas_rect();
    const engine::Screen& screen = page->app->engine().screen();
    const engine::Rect frame = page->app->frame();
    const engine::Vec2 a = screen.canvas_to_screen({r.x, r.y});
    const engine::Vec2 b = screen.canvas_to_screen({r.x + r.w, r.y + r.h});
    std::ostringstream text;
    text << frame.x + std::min(a.x, b.x) << ' ' << frame.y + std::min(a.y, b.y) << ' '
         << std::abs(b.x - a.x) << ' ' << std::abs(b.y - a.y);
    result = text.str();
    return result.c_str();
}

// The page calls these on the player's first touch, click or key (a browser starts sound only
// then) and when the browser reports a gamepad (it does once one of its buttons is pressed).
extern "C" EMSCRIPTEN_KEEPALIVE void zephyran_start_sound() {
    if (page && page->app) page->app->start_sound();
}
extern "C" EMSCRIPTEN_KEEPALIVE void zephyran_start_pads() {
    if (page && page->app) page->app->start_pads();
}

// For the bench: the milliseconds the last frames (up to 600) spent in the game's step and its
// drawing, oldest first, separated by spaces.
extern "C" EMSCRIPTEN_KEEPALIVE const char* zephyran_frame_times() {
    static std::string result;
    std::ostringstream text;
    if (page)
        for (float ms : page->step_ms) text << ms << ' ';
    result = text.str();
    return result.c_str();
}

int main(int argc, char** argv) {
    zephyran_page_library();
    std::vector<std::string> args(argv + 1, argv + argc);
    app::ParsedOptions parsed = app::parse_options(args);
    if (parsed.error) {
        page_failed(parsed.error->c_str());
        return 2;
    }
    const app::Options& o = parsed.options;
    page = new Page;
    page_mark("main");

    if (o.script) {
        std::ifstream file(*o.script, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(file)), {});
        if (!file) {
            page_script_result(2, "FAIL", ("cannot read the script " + o.script->string()).c_str());
            return 2;
        }
        page->script = automation::split_script(text);
    }

    desktop::WindowOptions window;
    window.data_dir = o.data_dir;
    window.fresh = o.fresh;
    window.no_ads = o.no_ads;
    window.verbose = o.verbose;
    window.memory_mb = o.memory_mb;
    window.seed = o.seed;
    window.sound_later = true;
    window.pads_later = true;
    window.wrap_store = [](std::unique_ptr<engine::PreferenceStore> store) {
        store->set_commit_observer(web::sync_data_dir);
        return store;
    };
    const bool scripted = page->script.has_value();
    const engine::AdsMode ads_mode = o.ads;
    const int memory = o.memory_mb ? *o.memory_mb : engine::system_memory_mb();
    window.adjust_services = [scripted, ads_mode, memory](engine::Services& services) {
        if (scripted) {
            // The same services as `zephyran --headless`, so that a script's checks of ads,
            // events and shares read the same records; the house ads stay for the drawing.
            engine::Services recorded = engine::headless_services(ads_mode, memory);
            page->house_ads = std::move(services.ads);
            services.ads = std::move(recorded.ads);
            services.analytics = std::move(recorded.analytics);
            services.share = std::move(recorded.share);
            return;
        }
        services.share = std::make_unique<web::WebShare>();
        services.analytics = std::make_unique<web::ConsoleAnalytics>(std::move(services.analytics));
    };
    page->app = std::make_unique<desktop::DesktopApp>(window, std::cout, std::cerr);
    std::string error;
    if (!page->app->open(error)) {
        page_failed(error.c_str());
        return 2;
    }
    page_mark("opened");
    // Opening may have set a damaged store aside and begun a fresh one.
    web::sync_data_dir();
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, visibility);
    emscripten_set_main_loop(frame, 0, false);
    return 0;
}
