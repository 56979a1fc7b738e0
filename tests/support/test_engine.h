#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/store/memory_preference_store.h"

namespace testing_support {

// An engine on an in-memory store with recording services, whose scene table builds the scenes
// that a test hands it.
class TestEngine {
  public:
    explicit TestEngine(int memory_mb = 4096, engine::AdsMode ads = engine::AdsMode::Auto)
        : engine_(std::make_unique<engine::MemoryPreferenceStore>(),
                  engine::headless_services(ads, memory_mb)) {}

    engine::Engine& operator*() { return engine_; }
    engine::Engine* operator->() { return &engine_; }

    // Starts on scene 0 built by `build`; other indices use `builders` if given.
    void start(std::function<void(engine::Scene&)> build) {
        engine::SceneTable table;
        table[0] = build;
        for (std::size_t i = 1; i < builders.size(); ++i)
            table[i] = builders[i] ? builders[i] : [](engine::Scene&) {};
        engine_.set_scene_table(table);
        engine_.start(0);
    }
    void frames(int n, double dt = 1.0 / 60) {
        for (int i = 0; i < n; ++i) engine_.frame(dt);
    }
    void seconds(double s, double dt = 1.0 / 60) {
        int n = static_cast<int>(s / dt + 0.5);
        frames(n, dt);
    }

    // Scenes 1 to 4 (empty unless set), as many as the game has.
    std::array<std::function<void(engine::Scene&)>, 5> builders;

  private:
    engine::Engine engine_;
};

}  // namespace testing_support
