// F9's demo in the window: it tells the player what it does in a player's words, takes a mission
// over wherever the player left it, plays on, and hands the bus back as it was asked to.
#include "desktop/demo_mode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "content/scene_table.h"
#include "missions/GameManager.h"
#include "platform/core/engine.h"
#include "platform/core/services.h"
#include "platform/store/memory_preference_store.h"
#include "platform/vehicle/autopilot.h"
#include "platform/vehicle/vehicle.h"
#include "shell/MainMeny.h"
#include "shell/scene_index.h"

namespace {

TEST(DemoMode, TakesTheMissionOverPlaysOnAndHandsTheBusBack) {
    engine::Engine game(std::make_unique<engine::MemoryPreferenceStore>(),
                        engine::headless_services(engine::AdsMode::None, 4096));
    content::install(game);
    MainMeny::career = true;
    MainMeny::Parking = false;
    desktop::DemoMode demo;
    game.start(scene_index::Gameplay);
    game.frame(1.0 / 60);
    GameManager* gm = GameManager::Instance.get();
    ASSERT_NE(gm, nullptr);

    EXPECT_EQ(demo.toggle(game), "Demo: the bus drives itself \u2014 F9 to take over");
    EXPECT_EQ(demo.caption(), "Demo: the bus drives itself \u2014 F9 to take over");
    // It presses the intro's START itself and drives off towards the first checkpoint.
    float fastest = 0;
    for (int f = 0; f < 60 * 25; ++f) {
        demo.before_frame(game);
        game.frame(1.0 / 60);
        if (auto* bus = gm->current_bus_object())
            fastest = std::max(fastest, bus->get<engine::Vehicle>()->speed_kmh());
    }
    EXPECT_TRUE(gm->gameStart);
    EXPECT_GT(fastest, 10.0f);

    EXPECT_EQ(demo.toggle(game), "Demo over: the bus is yours.");
    EXPECT_EQ(demo.caption(), "");
    engine::SceneObject* bus = gm->current_bus_object();
    ASSERT_NE(bus, nullptr);
    auto* pilot = bus->get<engine::Autopilot>();
    EXPECT_TRUE(!pilot || !pilot->driving());
    for (int f = 0; f < 60; ++f) game.frame(1.0 / 60);
    const engine::DriveInput& left = bus->get<engine::Vehicle>()->applied_input();
    EXPECT_EQ(left.throttle, 0.0f) << "the demo's foot is off the accelerator";
    EXPECT_EQ(left.steer, 0.0f) << "and its hands off the wheel";
}

}  // namespace
