#pragma once

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <optional>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/audio.h"
#include "platform/core/background_work.h"
#include "platform/core/clock.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/core/scheduler.h"
#include "platform/core/screen.h"
#include "platform/core/services.h"
#include "platform/store/preference_store.h"

namespace engine {

// The game's scenes by index, handed in by the content: the engine knows neither how many there
// are nor what they hold. Indexing a slot past the end makes it (and those before it) empty.
class SceneTable {
  public:
    SceneTable() = default;
    SceneTable(std::initializer_list<SceneBuilder> builders) : builders_(builders) {}
    SceneBuilder& operator[](std::size_t index) {
        if (index >= builders_.size()) builders_.resize(index + 1);
        return builders_[index];
    }
    // The builder of a scene, or none when the table has no scene at that index.
    const SceneBuilder* find(int index) const {
        if (index < 0 || static_cast<std::size_t>(index) >= builders_.size()) return nullptr;
        const SceneBuilder& b = builders_[static_cast<std::size_t>(index)];
        return b ? &b : nullptr;
    }
    std::size_t size() const { return builders_.size(); }

  private:
    std::vector<SceneBuilder> builders_;
};

// The stages of one frame, in the order they run.
enum class Stage {
    Idle,        // between frames
    Input,       // queued pointer, key and press events applied once; posts; input systems
    Fixed,       // fixed steps: fixed_update, then systems' fixed_sync, fixed_step, fixed_events
    Update,      // start where due, then update; then systems' update
    LateUpdate,  // late_update (cameras following what moved); then systems' late_update
    Scheduled,   // delayed calls that are due, then timed sequences that are due
    EndOfFrame,  // end-of-frame waits, deferred destroys, then a pending scene load
};
const char* to_string(Stage stage);

// The runtime: one clock, one live scene, the scheduler, input, audio, the preference store and
// the outside services. Both front-ends drive it by calling frame() with the real time elapsed.
//
// One frame is the list of stages above:
//   - Input: the events queued since the last frame are applied, once, so a key or pointer edge
//     is seen by the frame's update and by exactly one fixed step (input.h). Main-thread posts
//     (service callbacks such as rewards) run, then the input systems: button clicks and queued
//     presses (UiRouter), gestures.
//   - Fixed: while the scaled-time accumulator allows (none while the time scale is 0), one fixed
//     step: fixed_update of every started, active component, then each scene system's
//     fixed_sync, then fixed_step, then fixed_events (scene.h).
//   - Update: start of every component that has not started, then update; then systems' update.
//   - LateUpdate: late_update of every component, then systems' late_update.
//   - Scheduled: delayed calls that are due, then timed sequences that are due.
//   - EndOfFrame: end-of-frame waits, deferred destroys, then a pending scene load.
// Starts also run once before the input stage, so no click, fixed step or hook reaches a component
// of a freshly loaded scene before its start. A scene is ready (Scene::ready) once it has run one
// whole frame.
class Engine {
  public:
    Engine(std::unique_ptr<PreferenceStore> prefs, Services services);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine of this process (the one most recently made and still alive).
    static Engine& current();
    static bool exists();

    Clock& clock() { return clock_; }
    Scheduler& scheduler() { return scheduler_; }
    Log& log() { return log_; }
    Input& input() { return input_; }
    Screen& screen() { return screen_; }
    AudioListener& audio() { return listener_; }
    PreferenceStore& prefs() { return *prefs_; }
    Random& random() { return random_; }
    BackgroundWork& background() { return background_; }
    Advertising& ads() { return *services_.ads; }
    Analytics& analytics() { return *services_.analytics; }
    Share& share() { return *services_.share; }
    Device& device() { return *services_.device; }

    // Scenes.
    void set_scene_table(SceneTable table) { table_ = std::move(table); }
    void start(int first_scene = 0);  // builds the first scene at once
    // Builds a scene that is not in the table (a test course) at once, numbered `index`, in
    // place of the running one. Between frames only.
    void start_with(int index, const SceneBuilder& builder);
    Scene& scene() { return *scene_; }
    bool has_scene() const { return scene_ != nullptr; }
    // Direct: the scene is replaced at the end of this frame.
    void load_scene(int index);
    // Background: the current scene runs at least one more whole frame, then is replaced.
    void load_scene_background(int index);
    std::optional<int> pending_scene() const;
    // Called after every scene change with the new index.
    std::function<void(int)> on_scene_loaded;

    // Runs one frame, unless the game is held (below): then the frame does not happen at all, as
    // on a phone whose game is paused under a full-screen ad, and time does not pass for it.
    void frame(double real_seconds);
    // The game is held while a full-screen ad covers it, or while the front-end holds it (a
    // help screen over the game).
    bool held() const { return hold_ || (services_.ads && services_.ads->covers_game()); }
    void set_hold(bool hold) { hold_ = hold; }
    // The stage the engine is running (Idle between frames).
    Stage stage() const { return stage_; }

    // Runs `call` on the main thread in the next frame's input step. Safe from any thread.
    void post(std::function<void()> call);

    template <class T>
    T& input_system() {
        auto& slot = input_systems_[std::type_index(typeid(T))];
        if (!slot) {
            slot = std::make_unique<T>();
            auto after = std::upper_bound(
                input_order_.begin(), input_order_.end(), slot->order(),
                [](int order, const InputSystem* s) { return order < s->order(); });
            input_order_.insert(after, slot.get());
        }
        return static_cast<T&>(*slot);
    }

    void request_quit() { quit_requested_ = true; }
    bool quit_requested() const { return quit_requested_; }

  private:
    void replace_scene(int index);
    void build_scene(int index, const SceneBuilder& builder);
    void advance_clock(double real_seconds);
    void run_input_stage();
    void run_fixed_stage();
    void run_update_stage();
    void run_late_update_stage();
    void run_scheduled_stage();
    void run_end_of_frame_stage();

    static Engine* current_;
    BackgroundWork background_;
    Clock clock_;
    Scheduler scheduler_;
    Log log_;
    Input input_;
    Screen screen_;
    AudioListener listener_;
    Random random_;
    std::unique_ptr<PreferenceStore> prefs_;
    Services services_;
    SceneTable table_;
    std::unique_ptr<Scene> scene_;
    struct PendingLoad {
        int index;
        int frames_to_wait;
    };
    std::optional<PendingLoad> pending_load_;
    std::mutex posted_mutex_;
    std::vector<std::function<void()>> posted_;
    bool hold_ = false;
    std::unordered_map<std::type_index, std::unique_ptr<InputSystem>> input_systems_;
    std::vector<InputSystem*> input_order_;
    bool quit_requested_ = false;
    Stage stage_ = Stage::Idle;
};

}  // namespace engine
