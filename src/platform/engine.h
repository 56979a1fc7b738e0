#pragma once

#include <array>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/preference_store.h"
#include "platform/random.h"
#include "platform/scene.h"
#include "platform/scheduler.h"
#include "platform/screen.h"
#include "platform/services.h"

namespace engine {

constexpr int kSceneCount = 5;
using SceneTable = std::array<SceneBuilder, kSceneCount>;

// The runtime: one clock, one live scene, the scheduler, input, audio, the preference store and
// the outside services. Both front-ends drive it by calling frame() with the real time elapsed.
//
// One frame, in this order:
//   1. fixed steps while the scaled-time accumulator allows: fixed_update of every active
//      component, then each scene system's fixed_step (physics, contact events); none while the
//      time scale is 0;
//   2. input: the queued pointer and key events are applied, main-thread posts (service
//      callbacks such as rewards) run, then the input systems (button clicks, gestures);
//   3. start of components that have not started yet, then update of every active component;
//   4. delayed calls that are due, then timed sequences that are due;
//   5. late work: end-of-frame waits, deferred destroys, then a pending scene load.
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
    Advertising& ads() { return *services_.ads; }
    Analytics& analytics() { return *services_.analytics; }
    Share& share() { return *services_.share; }
    Device& device() { return *services_.device; }

    // Scenes.
    void set_scene_table(SceneTable table) { table_ = std::move(table); }
    void start(int first_scene = 0);  // builds the first scene at once
    Scene& scene() { return *scene_; }
    bool has_scene() const { return scene_ != nullptr; }
    // Direct: the scene is replaced at the end of this frame.
    void load_scene(int index);
    // Background: the current scene runs at least one more whole frame, then is replaced.
    void load_scene_background(int index);
    std::optional<int> pending_scene() const;
    // Called after every scene change with the new index.
    std::function<void(int)> on_scene_loaded;

    void frame(double real_seconds);

    // Runs `call` on the main thread in the next frame's input step. Safe from any thread.
    void post(std::function<void()> call);

    template <class T>
    T& input_system() {
        auto& slot = input_systems_[std::type_index(typeid(T))];
        if (!slot) {
            slot = std::make_unique<T>();
            input_order_.push_back(slot.get());
        }
        return static_cast<T&>(*slot);
    }

    void request_quit() { quit_requested_ = true; }
    bool quit_requested() const { return quit_requested_; }

  private:
    void replace_scene(int index);

    static Engine* current_;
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
    std::unordered_map<std::type_index, std::unique_ptr<InputSystem>> input_systems_;
    std::vector<InputSystem*> input_order_;
    bool quit_requested_ = false;
};

}  // namespace engine
