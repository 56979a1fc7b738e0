#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/scene_table.h"
#include "platform/core/engine.h"
#include "platform/store/memory_preference_store.h"
#include "shell/MainMeny.h"
#include "shell/bus_lock_record.h"
#include "shell/pref_keys.h"
#include "shell/scene_index.h"

// The name of the picture an image shows (the settings marks, the level mark).
inline std::string picture_of(const engine::Ref<engine::Image>& image) {
    return image ? image->picture.name : "(no image)";
}
inline std::string picture_of(const engine::SceneObject& o) {
    auto* image = o.get<engine::Image>();
    return image ? image->picture.name : "(no image)";
}

// The game's own scenes on an in-memory store, started straight at the main menu. Rewarded
// videos wait for `earn_reward()`.
class MenuTest : public ::testing::Test {
  protected:
    MenuTest()
        : game_(std::make_unique<engine::MemoryPreferenceStore>(),
                engine::headless_services(engine::AdsMode::Manual, 4096)) {
        content::install(game_);
    }

    void start_menu() {
        game_.start(scene_index::MainMenu);
        frames(1);
    }
    // Leaves for the menu again, as a return from another scene does: a new menu start.
    void restart_menu() {
        game_.load_scene(scene_index::MainMenu);
        frames(2);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) game_.frame(1.0 / 60);
    }

    MainMeny& menu() {
        auto* o = game_.scene().find("MainMeny");
        EXPECT_NE(o, nullptr);
        return *o->get<MainMeny>();
    }
    engine::SceneObject& at(std::string_view path) {
        auto* o = game_.scene().find_path(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    engine::PreferenceStore& prefs() { return game_.prefs(); }
    engine::RecordingDevice& device() {
        return dynamic_cast<engine::RecordingDevice&>(game_.device());
    }
    engine::RecordingShare& share() { return dynamic_cast<engine::RecordingShare&>(game_.share()); }
    void earn_reward() {
        ASSERT_TRUE(dynamic_cast<engine::RecordingAdvertising&>(game_.ads()).earn_pending_reward());
    }

    void store_record(const std::vector<bool>& entries) {
        store_bus_lock_record(prefs(), entries, {});
    }
    std::vector<bool> stored_record() {
        return load_bus_lock_record(prefs()).value_or(std::vector<bool>{});
    }

    engine::Engine game_;
};

inline const std::vector<bool> kFirstBusOnly = {true, false, false, false};
