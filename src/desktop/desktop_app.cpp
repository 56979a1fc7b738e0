/*
 * Runs the game in an SDL window with an OpenGL context. open() builds the parts in the order they
 * depend on each other and must succeed before step() or run() is used. Each step() feeds SDL's
 * events to the pads, ads and engine input, updates hover and demo, advances the engine, then
 * draws only if the picture's signature has changed. Pointer positions pass through to_frame(),
 * which relies on the scales and frame last worked out by update_screen_size(). run() repeats
 * step() and sleeps between frames as the pacer asks.
 */
#include "desktop/desktop_app.h"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <ostream>

#include "content/scene_table.h"
#include "desktop/audio_mixer.h"
#include "desktop/demo_mode.h"
#include "desktop/desktop_services.h"
#include "desktop/frame_pacer.h"
#include "desktop/gamepad.h"
#include "desktop/gl_renderer.h"
#include "desktop/house_ads.h"
#include "desktop/keys.h"
#include "desktop/pad_prompts.h"
#include "desktop/scene_drawer.h"
#include "desktop/text_cache.h"
#include "desktop/window_frame.h"
#include "platform/core/engine.h"
#include "platform/core/input_actions.h"
#include "platform/render/camera.h"
#include "platform/store/open_preference_store.h"
#include "platform/ui/ui.h"

namespace desktop {

namespace {
constexpr const char* kHeadlessHint =
    "to play without a window, run `zephyran --headless [SCRIPT]`";
constexpr double kNoticeSeconds = 3.0;

#ifndef __EMSCRIPTEN__
// A variable set to the empty string counts as not set.
bool set(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

// The window's first size: the landscape reference canvas, made smaller when the display's usable
// area cannot hold it (never below the minimum size).
void first_size(SDL_Window* window, int& w, int& h) {
    w = 1280;
    h = 720;
    SDL_Rect usable{};
    int display = SDL_GetWindowDisplayIndex(window);
    if (display < 0 || SDL_GetDisplayUsableBounds(display, &usable) != 0) return;
    // The 1.0 stops the window from growing past 1280x720, and one factor for both sides keeps the
    // shape. A usable area of 1366x728 gives 1.01 for the width and 0.96 for the height, so the
    // window becomes 1229x691.
    double fit = std::min({1.0, 0.95 * usable.w / w, 0.95 * usable.h / h});
    w = std::max(kMinWindowWidth, static_cast<int>(w * fit));
    h = std::max(kMinWindowHeight, static_cast<int>(h * fit));
}
#endif
}  // namespace

std::optional<std::string> missing_display() {
#ifdef __EMSCRIPTEN__
    return std::nullopt;  // the page's canvas
#else
    // This shows only that a display is named, not that it answers; open() still has to handle a
    // failing SDL_Init.
    if (set("DISPLAY") || set("WAYLAND_DISPLAY")) return std::nullopt;
    return std::string(
               "zephyran: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set); ") +
           kHeadlessHint;
#endif
}

DesktopApp::DesktopApp(WindowOptions options, std::ostream& out, std::ostream& err)
    : options_(std::move(options)), out_(out), err_(err) {}

DesktopApp::~DesktopApp() {
    // The engine (and with it the store, written at every change) goes first; GL objects go
    // while their context still exists.
    demo_.reset();
    // The rumble callback held by the device tests pads_ first, so a rumble asked for while the
    // engine shuts down finds null and does nothing.
    pads_.reset();
    engine_.reset();
    // The share and device services were given a reference to *links_, so it has to outlive the
    // engine that owns them.
    links_.reset();
    mixer_.reset();
    drawer_.reset();
    texts_.reset();
    renderer_.reset();
    // The guards let this run after an open() that failed part way, when some of these were never
    // made.
    if (gl_context_) SDL_GL_DeleteContext(gl_context_);
    if (window_) SDL_DestroyWindow(window_);
    if (sdl_ready_) SDL_Quit();
}

// On failure the parts already built stay where they are, and the destructor releases them.
bool DesktopApp::open(std::string& error) {
    if (auto missing = missing_display()) {
        error = *missing;
        return false;
    }
    // SDL keeps the screensaver off by default, and the hint has to be in place before the video
    // subsystem starts.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("zephyran: cannot open the display (") + SDL_GetError() + "); " +
                kHeadlessHint;
        return false;
    }
    // From here on the destructor must call SDL_Quit, and start_pads() and start_sound() are
    // allowed to open their subsystems.
    sdl_ready_ = true;
#ifdef __EMSCRIPTEN__
    // WebGL 2, on a canvas sized by the page in device pixels.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    const Uint32 page_flags = SDL_WINDOW_ALLOW_HIGHDPI;
#else
    // SDL reads the GL attributes when it creates the window and the context, so they have to be
    // set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    const Uint32 page_flags = 0;
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);  // the 3D pass
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | page_flags;
    if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow("ZEPHYRAN", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280,
                               720, flags);
    if (!window_) {
        error = std::string("zephyran: cannot open a window (") + SDL_GetError() + "); " +
                kHeadlessHint;
        return false;
    }
    fullscreen_ = options_.fullscreen;
#ifndef __EMSCRIPTEN__  // a page's canvas takes the size the page gives it
    SDL_SetWindowMinimumSize(window_, kMinWindowWidth, kMinWindowHeight);
    if (!fullscreen_) {
        int w = 0, h = 0;
        // The size is fitted only now because first_size() asks which display the window landed
        // on; the window is then centred again at its new size.
        first_size(window_, w, h);
        SDL_SetWindowSize(window_, w, h);
        SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
#endif
    // A window that opens in full screen has no windowed size to read, so this one is what
    // toggle_fullscreen() goes back to.
    windowed_size_ = {1280, 720};
    if (!fullscreen_) SDL_GetWindowSize(window_, &windowed_size_.first, &windowed_size_.second);
    gl_context_ = SDL_GL_CreateContext(window_);
    if (!gl_context_) {
        error = std::string("zephyran: OpenGL 3.3 is not available (") + SDL_GetError() + "); " +
                kHeadlessHint;
        return false;
    }
    SDL_GL_MakeCurrent(window_, gl_context_);
    SDL_GL_SetSwapInterval(1);
    // The renderer needs the context made current above; the text cache is built on the renderer,
    // and the drawer on both.
    renderer_ = std::make_unique<GlRenderer>();
    std::string why;
    if (!renderer_->init(why)) {
        error = "zephyran: " + why;
        return false;
    }
    texts_ = std::make_unique<TextCache>(*renderer_);
    if (!texts_->open(why)) {
        error = "zephyran: " + why;
        return false;
    }
    drawer_ = std::make_unique<SceneDrawer>(*renderer_, *texts_);
    // Built even when sound is off, because step() syncs it every frame; only start_sound() opens
    // the device.
    mixer_ = std::make_unique<AudioMixer>();
    pads_ = std::make_unique<Gamepads>();
    demo_ = std::make_unique<DemoMode>();
    if (!options_.pads_later) start_pads();
    if (!options_.sound_later) start_sound();

    // The game itself: the same engine and scenes as headless, with the desktop's services.
    engine::StoreOptions store_options;
    store_options.data_dir = options_.data_dir;
    store_options.fresh = options_.fresh;
    data_dir_ = engine::resolve_data_dir(store_options);
    auto store = engine::open_preference_store(store_options, err_);
    // The wrapper takes ownership of the opened store, and what it returns is the store the engine
    // gets.
    if (options_.wrap_store) store = options_.wrap_store(std::move(store));
    std::vector<std::string> problems;
    DesktopSettings settings;
    if (data_dir_) settings = read_desktop_settings(*data_dir_ / kDesktopSettingsFile, problems);
    // Problems with the settings file are reported but do not stop the game from opening.
    for (const auto& p : problems) err_ << "zephyran: " << p << "\n";

    links_ = std::make_unique<LinkOpener>();
    engine::Services services;
    auto ads = std::make_unique<HouseAds>(settings.ads && !options_.no_ads);
    // Ownership moves to the services and then to the engine, so a plain pointer is kept here, as
    // for device_ below. Both are valid only while those objects live, which an adjust_services
    // hook has to respect.
    ads_ = ads.get();
    services.ads = std::move(ads);
    services.analytics = std::make_unique<FileAnalytics>(
        data_dir_ ? std::optional(*data_dir_ / "analytics.jsonl") : std::nullopt);
    services.share = std::make_unique<DesktopShare>(
        *links_, [](const std::string& text) { SDL_SetClipboardText(text.c_str()); },
        [this](const std::string& text) { show_notice(text); });
    auto device = std::make_unique<DesktopDevice>(
        options_.memory_mb ? *options_.memory_mb : engine::system_memory_mb(), *links_,
        [](const std::string& text) { SDL_SetClipboardText(text.c_str()); },
        [this](const std::string& text) { show_notice(text); });
    device_ = device.get();
    // Only a pad in the player's hands: one lying on the desk beside a keyboard player stays
    // still.
    device->set_rumble([this](engine::Rumble kind) {
        if (pads_ && engine_ && engine_->input().last_used() == engine::InputKind::Pad)
            pads_->rumble(kind);
    });
    services.device = std::move(device);
    if (options_.adjust_services) options_.adjust_services(services);

    engine_ = std::make_unique<engine::Engine>(std::move(store), std::move(services));
    engine_->screen().follows_orientation = false;
    engine_->random().seed(options_.seed);
    if (options_.verbose) {
        engine_->log().echo = [this](const std::string& line) {
            out_ << line << "\n" << std::flush;
        };
        engine_->on_scene_loaded = [this](int index) {
            out_ << "scene " << index << "\n" << std::flush;
        };
    }
    content::install(*engine_);
    // Needs the engine, whose screen it fills in, and comes before start() so that scene 0 begins
    // with the real frame size.
    update_screen_size();
    engine_->start(0);
    return true;
}

void DesktopApp::update_screen_size() {
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
#ifdef __EMSCRIPTEN__
    // SDL works the drawable out from the page's size and pixel ratio; the page may give its
    // canvas fewer pixels (its low quality), and the canvas's own size is what is drawn.
    emscripten_get_canvas_element_size("#canvas", &dw, &dh);
#else
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
#endif
    // Without a usable drawable size, one pixel per window point is assumed, and both scales below
    // come out as 1.
    if (dw <= 0 || dh <= 0) {
        dw = ww;
        dh = wh;
    }
    // SDL reports the mouse in window points while drawing is in pixels. A window 1280 points wide
    // with a drawable of 2560 pixels gives a scale of 2. The test for zero avoids a division by
    // zero.
    pointer_scale_x_ = ww > 0 ? static_cast<float>(dw) / static_cast<float>(ww) : 1;
    pointer_scale_y_ = wh > 0 ? static_cast<float>(dh) / static_cast<float>(wh) : 1;
    drawable_ = {std::max(1, dw), std::max(1, dh)};
    // The scene sees its frame as its screen; the window keeps the size the player gave it.
    frame_ = desktop::scene_frame(drawable_.first, drawable_.second, engine_->screen().portrait());
    engine_->screen().width = static_cast<int>(frame_.w);
    engine_->screen().height = static_cast<int>(frame_.h);
}

// Scales first, then subtracts, because frame_ is in pixels. With a scale of 2 and a frame
// starting at x 800, window x 500 becomes 1000 - 800 = 200. Points left of or above the frame come
// out negative, which pointer() and touch() use to tell that they lie outside.
engine::Vec2 DesktopApp::to_frame(engine::Vec2 window_point) const {
    return {window_point.x * pointer_scale_x_ - frame_.x,
            window_point.y * pointer_scale_y_ - frame_.y};
}

void DesktopApp::toggle_fullscreen() {
    fullscreen_ = !fullscreen_;
    // The size must be read before SDL changes the window; afterwards it would be the full-screen
    // size.
    if (fullscreen_) SDL_GetWindowSize(window_, &windowed_size_.first, &windowed_size_.second);
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    if (!fullscreen_) SDL_SetWindowSize(window_, windowed_size_.first, windowed_size_.second);
    update_screen_size();
}

void DesktopApp::start_pads() {
    if (pads_started_ || !sdl_ready_) return;
    // Set before the attempt, so that a failure is reported once and not tried again.
    // start_sound() does the same.
    pads_started_ = true;
    // Game controllers are optional: without the subsystem the keyboard and mouse still play.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        err_ << "zephyran: no game controllers (" << SDL_GetError() << ")\n";
}

void DesktopApp::start_sound() {
    if (sound_started_ || !sdl_ready_ || !mixer_ || !options_.sound) return;
    sound_started_ = true;
    std::string why;
    // If the subsystem fails, open() is not called and `why` stays empty, so the message falls
    // back to SDL's own error.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || !mixer_->open(why))
        err_ << "zephyran: no sound (" << (why.empty() ? SDL_GetError() : why)
             << "); playing silent\n";
}

// A new notice replaces the one showing and gets the full time again.
void DesktopApp::show_notice(const std::string& text) {
    notice_ = text;
    notice_seconds_ = kNoticeSeconds;
}

// Ads are offered every event first, in canvas coordinates, and what they take goes no further.
// For the rest, game_pointer_held_ keeps the game's events paired: it hears a move or a release
// only after a press it was given.
void DesktopApp::pointer(engine::PointerEvent::Type type, engine::Vec2 window_point) {
    using Type = engine::PointerEvent::Type;
    engine::Vec2 p = to_frame(window_point);
    engine::Screen& screen = engine_->screen();
    if (ads_->pointer(type, screen.screen_to_canvas(p), screen.visible_canvas())) {
        // An ad took the release of a press the game saw: the game hears it far off any button.
        if (type == Type::Up && game_pointer_held_) {
            engine_->input().queue_pointer(Type::Up, {-10000, -10000});
            game_pointer_held_ = false;
        }
        return;
    }
    // Motion without a press is not queued; update_hover() works from mouse_ instead.
    if (type == Type::Move && !game_pointer_held_) return;
    // The sides beside a portrait scene's frame are not part of the scene.
    if (type == Type::Down && (p.x < 0 || p.y < 0 || p.x >= frame_.w || p.y >= frame_.h)) return;
    // A release whose press went to an ad or beside the frame has nothing to end in the game.
    if (type == Type::Up && !game_pointer_held_) return;
    engine_->input().queue_pointer(type, p);
    if (type == Type::Down) game_pointer_held_ = true;
    if (type == Type::Up) game_pointer_held_ = false;
}

// Only a press on the game enters a finger in touches_, so one that starts elsewhere is ignored
// until it lifts, even if it slides onto the frame. A finger already known may leave the frame and
// still be followed, so its release is not lost.
void DesktopApp::touch(engine::PointerEvent::Type type, std::int64_t finger,
                       engine::Vec2 window_point, bool is_pointer) {
    using Type = engine::PointerEvent::Type;
    engine::Vec2 p = to_frame(window_point);
    const bool on_game = ads_->full_screen() == HouseAds::FullScreen::None && p.x >= 0 &&
                         p.y >= 0 && p.x < frame_.w && p.y < frame_.h;
    const bool known = touches_.count(finger) > 0;
    if (type == Type::Down) {
        if (!on_game) return;  // an ad's, or beside a portrait scene's frame
        touches_.insert(finger);
    } else if (!known) {
        return;
    }
    // A finger the game holds is let go far off every control once an ad covers the game.
    if (ads_->full_screen() != HouseAds::FullScreen::None) {
        // Turning the event into a release also erases the finger below, so its later moves and
        // its real release are dropped.
        type = Type::Up;
        p = {-10000, -10000};
    }
    engine_->input().queue_touch(type, finger, p, is_pointer);
    if (type == Type::Up) touches_.erase(finger);
}

// The controls as the F1 panel lists them.
const std::string kControlsHelp = engine::controls_help();

// The help stands over a held game, as a pause does.
void DesktopApp::show_help(bool shown) {
    help_shown_ = shown;
    drawer_->set_help(shown ? kControlsHelp : "");
    engine_->set_hold(shown);
}

// Serves both the keyboard's Back key and the pads. One press closes one layer: first an ad, then
// the help, and only then does it reach the game.
void DesktopApp::escape() {
    if (ads_->escape()) return;
    if (help_shown_) {
        show_help(false);
        return;
    }
    // A tap of the key (a pad's B sends no release): the engine's panel keys press the shown
    // panel's back button.
    engine_->input().queue_key("escape", true);
    engine_->input().queue_key("escape", false);
    if (engine_->quit_requested()) quit_ = true;
}

void DesktopApp::handle(const SDL_Event& e) {
    using Type = engine::PointerEvent::Type;
    // A true result means the pads used the event up. The callback captures nothing and gets
    // `this` back through its void pointer.
    if (pads_->handle(
            e, *engine_, [](void* app) { static_cast<DesktopApp*>(app)->escape(); }, this))
        return;
    switch (e.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_WINDOWEVENT:
            // With no mouse position, update_hover() finds no button under the mouse, so no
            // highlight stays behind once the pointer has left.
            if (e.window.event == SDL_WINDOWEVENT_LEAVE) mouse_.reset();
            // What the window system shows may have been lost or stretched: draw it anew.
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                e.window.event == SDL_WINDOWEVENT_SHOWN ||
                e.window.event == SDL_WINDOWEVENT_RESTORED)
                must_redraw_ = true;
            break;
        case SDL_KEYDOWN: {
            // Auto-repeat is dropped, so a held key reaches the game as one press and one release.
            if (e.key.repeat) break;
            engine_->input().note_used(engine::InputKind::Keys);
            SDL_Keycode k = e.key.keysym.sym;
            const std::optional<std::string> name = key_name(k);
            const std::optional<std::string> fkey = function_key_name(k);
            const std::optional<engine::Action> window =
                fkey ? engine::action_of_key(*fkey, engine::ActionGroup::Window) : std::nullopt;
            // Checked before anything is queued, so the Return of Alt+Return does not also act as
            // a key in the game.
            if (window == engine::Action::FullScreen ||
                (k == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT))) {
                toggle_fullscreen();
                break;
            }
            if (name &&
                engine::action_of_key(*name, engine::ActionGroup::Menu) == engine::Action::Back) {
                escape();
                break;
            }
            if (window == engine::Action::Help) {
                show_help(!help_shown_);
                break;
            }
            if (window == engine::Action::Demo) {
                show_notice(demo_->toggle(*engine_));
                break;
            }
            if (name) engine_->input().queue_key(*name, true);
            break;
        }
        case SDL_KEYUP:
            // Releases are not filtered as presses are: a key already held when the help or an ad
            // appears must still be let go.
            if (auto name = key_name(e.key.keysym.sym)) engine_->input().queue_key(*name, false);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // touches arrive as fingers
            mouse_ = engine::Vec2{static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)};
            if (e.motion.state & SDL_BUTTON_LMASK) pointer(Type::Move, *mouse_);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // SDL can also make mouse events out of touches; taking those as well would press
            // twice.
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            // A click puts the pad down: its prompts give way to the screen's own look.
            if (e.type == SDL_MOUSEBUTTONDOWN) engine_->input().note_used(engine::InputKind::Keys);
            if (e.button.button != SDL_BUTTON_LEFT) break;
            mouse_ = engine::Vec2{static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
            pointer(e.type == SDL_MOUSEBUTTONDOWN ? Type::Down : Type::Up, *mouse_);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (e.type == SDL_FINGERDOWN) engine_->input().note_used(engine::InputKind::Keys);
            int w = 0, h = 0;
            SDL_GetWindowSize(window_, &w, &h);
            // SDL gives finger positions as fractions of the window, while to_frame() expects
            // window points: 0.5 across a window of 1280 points becomes 640.
            engine::Vec2 p{e.tfinger.x * static_cast<float>(w),
                           e.tfinger.y * static_cast<float>(h)};
            Type t = e.type == SDL_FINGERDOWN ? Type::Down
                     : e.type == SDL_FINGERUP ? Type::Up
                                              : Type::Move;
            // The first finger down is also the pointer (buttons, swipes) until it lifts; the
            // others press buttons as touches.
            if (e.type == SDL_FINGERDOWN && !finger_) finger_ = e.tfinger.fingerId;
            const bool is_pointer = finger_ && *finger_ == e.tfinger.fingerId;
            touch(t, e.tfinger.fingerId, p, is_pointer);
            if (!is_pointer) break;
            pointer(t, p);
            // Cleared only after the release has gone through pointer(). A finger that is still
            // down is not promoted; the next one to go down becomes the pointer.
            if (t == Type::Up) finger_.reset();
            break;
        }
        default:
            break;
    }
}

void DesktopApp::update_hover() {
    engine::Button* over = nullptr;
    if (mouse_ && ads_->full_screen() == HouseAds::FullScreen::None) {
        engine::Vec2 p = to_frame(*mouse_);
        over = engine::UiRouter::button_at(*engine_, engine_->screen().screen_to_canvas(p));
    }
    if (!engine_->has_scene()) return;
    // The pad's focus wins over the mouse, so the two never highlight different buttons at once.
    if (engine::Button* focused = pads_->focused(*engine_)) over = focused;
    // Writes the flag on every button, which also clears the previous one; with `over` null, none
    // stays hovered.
    for (engine::Button* b : engine_->scene().registry<engine::Button>()) b->hovered = b == over;
}

void DesktopApp::update_prompts() {
    // Over a full-screen ad or the help the pad's buttons do something else.
    const bool covered = help_shown_ || ads_->full_screen() != HouseAds::FullScreen::None;
    drawer_->set_prompts(covered ? std::vector<ButtonPrompt>{}
                                 : pad_prompts(*engine_, pads_->focused(*engine_)));
}

void DesktopApp::draw() {
    // Looked up at each drawing, so a change of quality level takes effect with the next picture.
    RenderPreset preset = render_preset(device_->quality_level());
    texts_->set_light_hinting(preset.light_hinting);
    // The third value depends on the shadow map's size: 2048 gives 90, while 1024 or less gives
    // 70.
    drawer_->set_world_quality({preset.draw_distance, preset.shadow_map,
                                preset.shadow_map > 1024 ? 90.0f : 70.0f, preset.soft_shadows,
                                preset.lamps, preset.vertex_fog});
    // Opaque black stands in when there is no scene or the scene has no main camera.
    engine::Color background{0, 0, 0, 1};
    if (engine_->has_scene())
        if (auto* cam = engine::main_camera(engine_->scene())) background = cam->background;
    renderer_->begin_frame(drawable_.first, drawable_.second, background, preset.samples);
    renderer_->set_origin({frame_.x, frame_.y});
    // The origin now lies at the frame's corner, so the last argument describes the whole window
    // from there: a frame at x 400 in a window 1280 wide gives a rectangle starting at -400 with
    // width 1280.
    drawer_->draw(*engine_, ads_, notice_,
                  {-frame_.x, -frame_.y, static_cast<float>(drawable_.first),
                   static_cast<float>(drawable_.second)});
    renderer_->end_frame();
}

bool DesktopApp::step(double real_seconds) {
    // After a long stall the game advances by a quarter of a second at most: a gap of 2 seconds
    // counts as 0.25.
    real_seconds = std::clamp(real_seconds, 0.0, 0.25);
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e);
    // Leaves before the engine runs, so nothing is simulated or drawn after the window is closed.
    if (quit_) return false;
    // The events may have resized the window, and hover and the engine's frame both need the new
    // size.
    update_screen_size();
    ads_->advance(real_seconds);
    // The subtraction sits inside the test, so the text is cleared once, in the step where the
    // time runs out.
    if (notice_seconds_ > 0 && (notice_seconds_ -= real_seconds) <= 0) notice_.clear();
    update_hover();
    // Comes before the engine's frame, so that the autoplayer's decision counts in this frame. Its
    // caption is read afterwards, since this call may end the demo.
    demo_->before_frame(*engine_);
    drawer_->set_caption(demo_->caption());
    engine_->frame(real_seconds);
    if (engine_->quit_requested()) quit_ = true;
    mixer_->sync(*engine_);
    links_->reap();
    // Worked out again because the engine's frame may have moved between a landscape and a
    // portrait scene, which changes where the picture goes.
    update_screen_size();
    last_swap_seconds_ = 0;
    // A window nobody can see is not drawn, and neither is a frame that would look exactly like
    // the one on screen (a menu standing still): drawing costs far more than the game's step.
    if (shown()) {
        // The prompts follow the player's hands, which the scene's own look does not show.
        update_prompts();
        // Takes the same ads, notice and window rectangle as draw(). Anything new that changes the
        // picture must also change this value or set must_redraw_, or the old picture stays on
        // screen.
        std::optional<std::uint64_t> look =
            drawer_->signature(*engine_, ads_, notice_,
                               {-frame_.x, -frame_.y, static_cast<float>(drawable_.first),
                                static_cast<float>(drawable_.second)});
        // Mixes the quality level into the top byte, so that a still scene is drawn again when
        // only the quality changes. Level 1 flips bit 56 and level 2 flips bit 57.
        if (look) *look ^= static_cast<std::uint64_t>(device_->quality_level()) << 56;
        // An empty signature means the picture cannot be compared, so it is drawn every time.
        if (!look || !shown_look_ || *look != *shown_look_ || must_redraw_) {
            draw();
            // The swap may block until the display refreshes, so it is timed apart from the
            // drawing and passed to the pacer by run().
            const Uint64 before = SDL_GetPerformanceCounter();
            SDL_GL_SwapWindow(window_);
            last_swap_seconds_ = static_cast<double>(SDL_GetPerformanceCounter() - before) /
                                 static_cast<double>(SDL_GetPerformanceFrequency());
            shown_look_ = look;
            must_redraw_ = false;
            ++frames_drawn_;
        }
    }
    return !quit_;
}

bool DesktopApp::shown() const {
    // Reads only these two flags, so losing the focus alone does not stop the drawing.
    return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) == 0;
}

const SceneDrawer& DesktopApp::drawer() const {
    return *drawer_;
}

int DesktopApp::render_samples() const {
    return renderer_->samples();
}

// Reads the back buffer without swapping, because its contents are undefined after a swap. The
// picture on screen, shown_look_ and the frame count stay as they were.
Bitmap DesktopApp::screenshot() {
    update_prompts();
    draw();
    return renderer_->read_back_buffer();
}

double DesktopApp::display_hz() const {
    SDL_DisplayMode mode{};
    // SDL uses a rate of 0 for "unspecified", so the window's own mode counts only when it names
    // one; otherwise the display's current mode is asked, and that may also give 0.
    if (SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0)
        return mode.refresh_rate;
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0) return mode.refresh_rate;
    return 0;
}

int DesktopApp::run() {
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    auto seconds_since = [frequency](Uint64 then) {
        return static_cast<double>(SDL_GetPerformanceCounter() - then) / frequency;
    };
    FramePacer pacer(display_hz());
    Uint64 last = SDL_GetPerformanceCounter();
    // Nothing has been measured before the first frame, so it is given a sixtieth of a second.
    double dt = 1.0 / 60;
    while (step(dt)) {
        const double wait = pacer.after_frame(seconds_since(last), last_swap_seconds_, shown());
        // SDL_Delay sleeps whole milliseconds; the rest is left to the next frame's time.
        if (wait >= 0.001) SDL_Delay(static_cast<Uint32>(wait * 1000));
        const Uint64 now = SDL_GetPerformanceCounter();
        dt = static_cast<double>(now - last) / frequency;
        // The same reading ends this frame and starts the next, so sleep and work are both counted
        // and no time is lost between frames.
        last = now;
    }
    return 0;
}

int run_window(const WindowOptions& options, std::ostream& out, std::ostream& err) {
    if (auto missing = missing_display()) {
        err << *missing << "\n";
        return 2;
    }
    DesktopApp app(options, out, err);
    std::string error;
    // A window that cannot be opened gives the same status 2 as a missing display, and the app's
    // destructor cleans up whatever open() had reached.
    if (!app.open(error)) {
        err << error << "\n";
        return 2;
    }
    return app.run();
}

}  // namespace desktop
