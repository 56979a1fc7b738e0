#pragma once

#include <functional>
#include <memory>

#include "content/autoplay.h"
#include "content/scene_table.h"
#include "platform/core/engine.h"
#include "platform/core/services.h"
#include "platform/store/memory_preference_store.h"
#include "shell/MainMeny.h"
#include "shell/pref_keys.h"
#include "shell/scene_index.h"

namespace testing_support {

// What a player picks in the menu before the gameplay scene loads: a career level, a parking
// level, or (neither) the free drive.
struct Mission {
    bool career = true;
    bool parking = false;
    int level = 0;
};

// The game's own scenes on a fresh in-memory store with no adverts, the menu's choice of
// `mission` made as the menu makes it (the level kept under its mode's key, the career's for the
// free drive), `before_start` given
// its say over the store and the screen, and the gameplay scene started and stepped once.
inline std::unique_ptr<engine::Engine> game_on_mission(
    const Mission& mission, const std::function<void(engine::Engine&)>& before_start = {}) {
    auto game =
        std::make_unique<engine::Engine>(std::make_unique<engine::MemoryPreferenceStore>(),
                                         engine::headless_services(engine::AdsMode::None, 4096));
    content::install(*game);
    game->prefs().set_int(mission.parking ? keys::PLevel : keys::Level, mission.level);
    MainMeny::career = mission.career;
    MainMeny::Parking = mission.parking;
    if (before_start) before_start(*game);
    game->start(scene_index::Gameplay);
    game->frame(1.0 / 60);
    return game;
}

// Plays on as a player would, `player` deciding before each frame, until `done`, for at most
// `seconds` of game time.
inline bool play_until(engine::Engine& game, content::AutoPlayer& player,
                       const std::function<bool()>& done, double seconds) {
    for (int f = static_cast<int>(seconds * 60); f > 0; --f) {
        if (done()) return true;
        player.step();
        game.frame(1.0 / 60);
    }
    return done();
}

}  // namespace testing_support
