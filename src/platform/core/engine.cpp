/*
 * Drives the game one frame at a time and swaps its scenes. A frame advances the clock, then runs
 * the stages in a fixed order on the one live scene, its systems and the scheduler. Scene loads
 * asked for during a frame are only noted, and carried out as the last act of an end-of-frame
 * stage, when no other stage is using the old scene. Other threads reach the game through the
 * posted list, which has its own lock.
 */
#include "platform/core/engine.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

Engine* Engine::current_ = nullptr;

Engine::Engine(std::unique_ptr<PreferenceStore> prefs, Services services)
    : prefs_(std::move(prefs)), services_(std::move(services)) {
    // Set before the advertising service is attached, so that code run by attach can already use
    // Engine::current().
    current_ = this;
    screen_.set_orientation(Orientation::Launch);
    if (services_.ads) services_.ads->attach(*this);
}

Engine::~Engine() {
    // The scene goes first: work it handed over and will never collect (a puzzle board being
    // made) is told to stop as its owner goes, so the join below does not wait it out. No worker
    // outlives the engine: a hint still being solved is waited for.
    scheduler_.clear();
    scene_.reset();
    background_.join_all();
    // A newer engine may have taken the place since; its pointer must stay.
    if (current_ == this) current_ = nullptr;
}

Engine& Engine::current() {
    if (!current_) throw std::logic_error("no engine is running");
    return *current_;
}

bool Engine::exists() {
    return current_ != nullptr;
}

void Engine::start(int first_scene) {
    replace_scene(first_scene);
}

void Engine::load_scene(int index) {
    // One slot holds the request, so a later load of either kind replaces an earlier one.
    pending_load_ = PendingLoad{index, 0};
}

void Engine::load_scene_background(int index) {
    // The wait is used up at the end of the frame that asked, so the swap comes at the end of the
    // next one.
    pending_load_ = PendingLoad{index, 1};
}

std::optional<int> Engine::pending_scene() const {
    if (!pending_load_) return std::nullopt;
    return pending_load_->index;
}

void Engine::replace_scene(int index) {
    const SceneBuilder* found = table_.find(index);
    if (!found) {
        log_.write("scene " + std::to_string(index) + " does not exist; staying");
        return;
    }
    const SceneBuilder build = *found;  // a builder may hand in a new table
    build_scene(index, build);
}

void Engine::start_with(int index, const SceneBuilder& builder) {
    // A load still pending would otherwise replace the scene built here at the end of a coming
    // frame.
    pending_load_.reset();
    build_scene(index, builder);
}

void Engine::build_scene(int index, const SceneBuilder& builder) {
    // Scheduled calls and sequences belong to the old scene's components, so they go before it
    // does. The old scene is destroyed before the new one is made, so the two never live side by
    // side.
    scheduler_.clear();
    scene_.reset();
    scene_ = std::make_unique<Scene>(*this, index);
    builder(*scene_);
    scene_->finish_build();
    if (on_scene_loaded) on_scene_loaded(index);
}

void Engine::post(std::function<void()> call) {
    std::lock_guard lock(posted_mutex_);
    posted_.push_back(std::move(call));
}

const char* to_string(Stage stage) {
    switch (stage) {
        case Stage::Idle:
            return "idle";
        case Stage::Input:
            return "input";
        case Stage::Fixed:
            return "fixed";
        case Stage::Update:
            return "update";
        case Stage::LateUpdate:
            return "late update";
        case Stage::Scheduled:
            return "scheduled";
        case Stage::EndOfFrame:
            return "end of frame";
    }
    return "?";
}

void Engine::frame(double real_seconds) {
    // While held, queued input and posted calls stay in their queues for the next frame that does
    // run.
    if (!scene_ || held()) return;
    advance_clock(real_seconds);
    scene_->run_starts();
    run_input_stage();
    run_fixed_stage();
    run_update_stage();
    run_late_update_stage();
    run_scheduled_stage();
    run_end_of_frame_stage();
    stage_ = Stage::Idle;
}

void Engine::advance_clock(double real_seconds) {
    real_seconds = std::max(0.0, real_seconds);
    clock_.frame += 1;
    clock_.unscaled_delta_time = real_seconds;
    clock_.unscaled_time += real_seconds;
    // Only game time is capped: a stall of 2 seconds at scale 1 adds 2 to the unscaled time but
    // 1/3 to the game time.
    const double scaled = std::min(real_seconds, clock_.maximum_delta_time) * clock_.time_scale;
    clock_.time += scaled;
    clock_.delta_time = scaled;
}

void Engine::run_input_stage() {
    stage_ = Stage::Input;
    input_.begin_frame();
    std::vector<std::function<void()>> posted;
    {
        std::lock_guard lock(posted_mutex_);
        // Taken out under the lock but run outside it, so a posted call may itself post without a
        // deadlock; that new call waits for the next frame.
        posted.swap(posted_);
    }
    for (auto& call : posted) call();
    // By index: an input system may be created while another one runs.
    for (std::size_t i = 0; i < input_order_.size(); ++i) input_order_[i]->process(*this, input_);
    if (!scene_) return;
    const auto& systems = scene_->systems();
    for (std::size_t i = 0; i < systems.size(); ++i) systems[i]->after_input();
}

void Engine::run_fixed_stage() {
    stage_ = Stage::Fixed;
    // No step will run to use these edges, and a press made while time stands still must not reach
    // the first step after it.
    if (clock_.time_scale <= 0) input_.drop_fixed_edges();
    // A small tolerance keeps 60 Hz frames from drifting past a 50 Hz step.
    const double frame_delta = clock_.delta_time;
    const float dt = static_cast<float>(clock_.fixed_delta_time);
    // At 60 Hz with a step of 0.02, the first frame reaches 0.0167 and runs no step; the next five
    // run one each. The sixth compares 0.1 with 0.1, where rounding alone could lose the step
    // without the tolerance.
    while (clock_.time_scale > 0 &&
           clock_.fixed_time + clock_.fixed_delta_time <= clock_.time + 1e-9) {
        clock_.fixed_time += clock_.fixed_delta_time;
        // Hooks read delta_time, so it holds the step's length during the loop and is put back
        // after it.
        clock_.delta_time = clock_.fixed_delta_time;
        input_.begin_fixed_step();
        scene_->run_fixed_updates();
        // By index: a hook may create a system.
        const auto& systems = scene_->systems();
        // Three separate passes: every system has synced before one steps, and every one has
        // stepped before events go out.
        for (std::size_t i = 0; i < systems.size(); ++i) systems[i]->fixed_sync(dt);
        for (std::size_t i = 0; i < systems.size(); ++i) systems[i]->fixed_step(dt);
        for (std::size_t i = 0; i < systems.size(); ++i) systems[i]->fixed_events();
        input_.end_fixed_step();
    }
    clock_.delta_time = frame_delta;
}

void Engine::run_update_stage() {
    stage_ = Stage::Update;
    // Catches components made since the frame's first run of starts, so they start before their
    // first update.
    scene_->run_starts();
    scene_->run_updates();
    const auto& systems = scene_->systems();
    for (std::size_t i = 0; i < systems.size(); ++i) systems[i]->update();
}

void Engine::run_late_update_stage() {
    stage_ = Stage::LateUpdate;
    scene_->run_late_updates();
    const auto& systems = scene_->systems();
    for (std::size_t i = 0; i < systems.size(); ++i) systems[i]->late_update();
}

void Engine::run_scheduled_stage() {
    stage_ = Stage::Scheduled;
    scheduler_.run_due_calls(clock_);
    scheduler_.run_sequences(clock_);
}

void Engine::run_end_of_frame_stage() {
    stage_ = Stage::EndOfFrame;
    scheduler_.run_end_of_frame(clock_);
    scene_->flush_destroys(clock_.time);
    scene_->count_frame();
    if (pending_load_) {
        if (pending_load_->frames_to_wait > 0) {
            --pending_load_->frames_to_wait;
        } else {
            int index = pending_load_->index;
            // Cleared before the build, so a load that the new scene asks for while it is built is
            // kept.
            pending_load_.reset();
            replace_scene(index);
        }
    }
}

}  // namespace engine
