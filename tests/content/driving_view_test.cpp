// The driving HUD at a stop and on the road: the controls go while the view is a stop's (the
// children walking to the door) and come back as the scheme left them; the speed readout shows
// the bus's speed while driving.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "content/autoplay.h"
#include "content/scene_table.h"
#include "missions/GameManager.h"
#include "platform/core/engine.h"
#include "platform/core/services.h"
#include "platform/store/memory_preference_store.h"
#include "platform/ui/ui.h"
#include "platform/vehicle/vehicle.h"
#include "shell/MainMeny.h"
#include "shell/scene_index.h"

namespace {

class DrivingView : public ::testing::Test {
  protected:
    void SetUp() override {
        game_ = std::make_unique<engine::Engine>(
            std::make_unique<engine::MemoryPreferenceStore>(),
            engine::headless_services(engine::AdsMode::None, 4096));
        content::install(*game_);
        MainMeny::career = true;
        MainMeny::Parking = false;
        game_->start(scene_index::Gameplay);
        game_->frame(1.0 / 60);
        player_ = std::make_unique<content::AutoPlayer>(*game_);
    }
    GameManager& gm() { return *GameManager::Instance; }
    bool shown(const char* name) {
        auto* o = game_->scene().find_including_inactive(name);
        return o && o->active_in_hierarchy();
    }
    int controls_shown() {
        int n = 0;
        for (const char* c : {"SteeringWheel", "LeftButton", "RightButton", "Accelerator", "Brake",
                              "Handbrake", "ResetBus"})
            n += shown(c);
        return n;
    }
    // Plays on as a player would until `done`, for at most `seconds` of game time.
    bool play_until(const std::function<bool()>& done, double seconds) {
        for (int f = static_cast<int>(seconds * 60); f > 0; --f) {
            if (done()) return true;
            player_->step();
            game_->frame(1.0 / 60);
        }
        return done();
    }

    std::unique_ptr<engine::Engine> game_;
    std::unique_ptr<content::AutoPlayer> player_;
};

TEST_F(DrivingView, TheControlsLeaveAStopsViewAndTheSpeedShowsWhileDriving) {
    EXPECT_FALSE(shown("SpeedReadout")) << "shown during the intro";
    bool speed_read = false;
    ASSERT_TRUE(play_until(
        [&] {
            auto* v = gm().current_bus_object()->get<engine::Vehicle>();
            if (v->speed_kmh() > 10 && !speed_read) {
                speed_read = true;
                EXPECT_TRUE(shown("SpeedReadout"));
                EXPECT_EQ(game_->scene().find("SpeedText")->get<engine::Text>()->text,
                          std::to_string(std::lround(v->speed_kmh())) + " km/h");
                // The wheel or the arrows, the pedals, the handbrake and the reset.
                EXPECT_EQ(controls_shown(), shown("SteeringWheel") ? 5 : 6);
            }
            return gm().openDoorPanel->active_in_hierarchy();
        },
        120))
        << "the bus never reached the first stop";
    EXPECT_TRUE(speed_read);
    game_->frame(1.0 / 60);
    EXPECT_EQ(controls_shown(), 0) << "driving controls over the stop's view";
    EXPECT_FALSE(shown("SpeedReadout"));
    ASSERT_TRUE(play_until([&] { return gm().opened; }, 10));
    game_->frame(1.0 / 60);
    EXPECT_EQ(controls_shown(), 0) << "driving controls over the children walking in";
    ASSERT_TRUE(play_until([&] { return !gm().opened; }, 30));
    game_->frame(1.0 / 60);
    EXPECT_EQ(controls_shown(), shown("SteeringWheel") ? 5 : 6) << "the controls did not return";
    EXPECT_NE(shown("SteeringWheel"), shown("LeftButton")) << "the wheel or the arrows, not both";
    EXPECT_TRUE(shown("SpeedReadout"));
}

}  // namespace
