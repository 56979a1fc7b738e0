#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "desktop/bitmap.h"
#include "platform/core/input.h"
#include "platform/core/screen.h"

struct SDL_Window;
union SDL_Event;

namespace engine {
class Engine;
class PreferenceStore;
struct Services;
}  // namespace engine

namespace desktop {

class Gamepads;
class DemoMode;

class AudioMixer;
class DesktopDevice;
class GlRenderer;
class HouseAds;
class LinkOpener;
class SceneDrawer;
class TextCache;

struct WindowOptions {
    std::optional<std::filesystem::path> data_dir;
    bool fresh = false;
    bool no_ads = false;
    bool fullscreen = false;
    bool verbose = false;  // echo the developer log and scene changes
    std::optional<int> memory_mb;
    std::uint64_t seed = 20261223;
    bool sound = true;  // open an audio device
    // A page's browser gives sound only after the player's first touch or key, and reports a
    // gamepad only once one of its buttons is pressed: there the page opens the sound and the
    // pads then (start_sound, start_pads) rather than at the start, which they would slow.
    bool sound_later = false;
    bool pads_later = false;
    // For a front-end around this one (the web page): the store as opened, to be wrapped or
    // replaced, and the services before the engine takes them.
    std::function<std::unique_ptr<engine::PreferenceStore>(
        std::unique_ptr<engine::PreferenceStore>)>
        wrap_store{};
    std::function<void(engine::Services&)> adjust_services{};
};

// Why no window can be opened here, or nothing when a display is there to try.
std::optional<std::string> missing_display();

// The game in a window: one engine, drawn and heard through SDL2, OpenGL and SDL audio, fed with
// the mouse, touch and keyboard, and served by the desktop services.
class DesktopApp {
  public:
    explicit DesktopApp(WindowOptions options, std::ostream& out, std::ostream& err);
    ~DesktopApp();
    DesktopApp(const DesktopApp&) = delete;
    DesktopApp& operator=(const DesktopApp&) = delete;

    // Opens the window, renderer and sound, then starts scene 0. False with a reason.
    bool open(std::string& error);
    // One frame of `real_seconds`: window events, the engine's frame, sound, drawing. False once
    // the game is over (quit button, window closed).
    bool step(double real_seconds);
    // Steps on the real clock until the game is over; the exit status.
    int run();
    // The window can be seen (not hidden, not minimised); frames are drawn only then.
    bool shown() const;
    // Seconds the last step spent in the buffer swap (0 when it drew nothing).
    double last_swap_seconds() const { return last_swap_seconds_; }
    // Frames drawn and shown so far (a step whose picture would not change draws none).
    long frames_drawn() const { return frames_drawn_; }

    // The window as it looks now (drawn again from the current state).
    Bitmap screenshot();

    engine::Engine& engine() { return *engine_; }
    HouseAds& ads() { return *ads_; }
    AudioMixer& audio() { return *mixer_; }
    SDL_Window* window() const { return window_; }
    // Where the running scene is drawn in the window, in pixels (the whole window for a
    // landscape scene, a centred portrait frame for a portrait one).
    engine::Rect frame() const { return frame_; }
    bool fullscreen() const { return fullscreen_; }
    void toggle_fullscreen();
    // Opens the audio device (when the options ask for sound) and the game controllers, if not
    // yet open.
    void start_sound();
    void start_pads();
    // The data directory in use (analytics file, desktop settings), if one is known.
    const std::optional<std::filesystem::path>& data_dir() const { return data_dir_; }
    const std::string& notice() const { return notice_; }
    // Multisampling of the last frame drawn (the quality preset as the driver could give it).
    int render_samples() const;
    // What draws the frames (the 3D pass's figures for tests and the bench).
    const SceneDrawer& drawer() const;

  private:
    void handle(const SDL_Event& event);
    void pointer(engine::PointerEvent::Type type, engine::Vec2 window_point);
    void touch(engine::PointerEvent::Type type, std::int64_t finger, engine::Vec2 window_point,
               bool is_pointer);
    void escape();
    void update_screen_size();
    // A window point (SDL's window coordinates) in the scene's frame, in drawable pixels.
    engine::Vec2 to_frame(engine::Vec2 window_point) const;
    void update_hover();
    void draw();  // with the prompts `update_prompts` last worked out
    // The pad's button names for the scene as it stands, handed to the drawer.
    void update_prompts();
    // The refresh rate of the display the window is on (0 when unknown).
    double display_hz() const;
    void show_notice(const std::string& text);

    WindowOptions options_;
    std::ostream& out_;
    std::ostream& err_;
    bool sdl_ready_ = false;
    SDL_Window* window_ = nullptr;
    void* gl_context_ = nullptr;
    std::unique_ptr<GlRenderer> renderer_;
    std::unique_ptr<TextCache> texts_;
    std::unique_ptr<SceneDrawer> drawer_;
    std::unique_ptr<AudioMixer> mixer_;
    std::unique_ptr<LinkOpener> links_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<Gamepads> pads_;
    std::unique_ptr<DemoMode> demo_;
    bool help_shown_ = false;
    bool sound_started_ = false, pads_started_ = false;
    void show_help(bool shown);
    HouseAds* ads_ = nullptr;          // owned by the engine
    DesktopDevice* device_ = nullptr;  // owned by the engine
    std::optional<std::filesystem::path> data_dir_;

    bool quit_ = false;
    bool fullscreen_ = false;
    std::pair<int, int> windowed_size_{1280, 720};  // restored when full screen ends
    std::pair<int, int> drawable_{1280, 720};       // the window in pixels
    engine::Rect frame_{0, 0, 1280, 720};           // where the scene is drawn in the window
    bool game_pointer_held_ = false;
    std::optional<std::int64_t> finger_;  // the touch that acts as the pointer
    std::set<std::int64_t> touches_;      // the fingers the game has been told are down
    std::optional<engine::Vec2> mouse_;   // window point, while the mouse is over the window
    float pointer_scale_x_ = 1, pointer_scale_y_ = 1;  // window points to drawable pixels
    std::string notice_;
    double notice_seconds_ = 0;
    double last_swap_seconds_ = 0;
    std::optional<std::uint64_t> shown_look_;  // the signature of the frame on screen
    bool must_redraw_ = true;
    long frames_drawn_ = 0;
};

// `zephyran` without --headless: checks for a display, opens the window and plays until the
// game ends. Exit status 0, or 2 when no window can be opened.
int run_window(const WindowOptions& options, std::ostream& out, std::ostream& err);

}  // namespace desktop
