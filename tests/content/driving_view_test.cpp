// The driving HUD at a stop and on the road: the controls go while the view is a stop's (the
// children walking to the door) and come back as the scheme left them; the speed readout shows
// the bus's speed while driving.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "content/autoplay.h"
#include "content/models/motion.h"
#include "missions/GameManager.h"
#include "platform/core/engine.h"
#include "platform/core/input.h"
#include "platform/render/material.h"
#include "platform/ui/ui.h"
#include "platform/vehicle/vehicle.h"
#include "support/mission_start.h"

namespace {

class DrivingView : public ::testing::Test {
  protected:
    void SetUp() override {
        game_ = testing_support::game_on_mission({});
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
        return testing_support::play_until(*game_, *player_, done, seconds);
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

TEST_F(DrivingView, TheBusLampsShowBrakingReversingAndTheIndicatorAsked) {
    gm().StartGame();
    auto frames = [&](double s) {
        for (int f = static_cast<int>(s * 60); f > 0; --f) game_->frame(1.0 / 60);
    };
    frames(0.5);
    auto* lamps = gm().current_bus_object()->get_in_children<content::models::BusLamps>();
    ASSERT_NE(lamps, nullptr);
    auto& keys = game_->input();
    auto red = [&] { return lamps->tail->emission().r; };
    const float resting = red();
    keys.queue_key("up", true);
    frames(3);
    keys.queue_key("up", false);
    EXPECT_FALSE(lamps->braking());
    keys.queue_key("down", true);
    frames(0.3);
    EXPECT_TRUE(lamps->braking()) << "no brake lights while braking";
    EXPECT_GT(red(), resting + 0.3f);
    EXPECT_FALSE(lamps->reversing_now());
    frames(5);  // stood still with the pedal down: the bus reverses
    EXPECT_TRUE(lamps->reversing_now());
    EXPECT_GT(lamps->reversing->emission().g, 0.5f);
    keys.queue_key("down", false);
    keys.queue_key("up", true);  // brakes the backing bus, then drives it forward
    frames(0.3);
    EXPECT_TRUE(lamps->braking()) << "the accelerator brakes a bus in reverse";
    frames(4);
    keys.queue_key("up", false);
    EXPECT_EQ(lamps->reversing->emission().g, 0) << "reversing lights left on";

    // The indicator the player asks blinks, the other side stays dark; asked again, it ends.
    keys.queue_key("period", true);
    game_->frame(1.0 / 60);
    keys.queue_key("period", false);
    int lit = 0, dark = 0;
    for (int f = 0; f < 60; ++f) {
        game_->frame(1.0 / 60);
        (lamps->right_indicator->emission().r > 0.5f ? lit : dark) += 1;
        EXPECT_EQ(lamps->left_indicator->emission().r, 0);
    }
    EXPECT_GT(lit, 10);
    EXPECT_GT(dark, 10) << "the indicator does not blink";
    keys.queue_key("period", true);
    game_->frame(1.0 / 60);
    keys.queue_key("period", false);
    frames(0.5);
    // The asked side ends (what shows now is the turn the arrow names, if any: left, here).
    EXPECT_NE(lamps->indicator, 1);
    keys.queue_key("comma", true);
    game_->frame(1.0 / 60);
    EXPECT_EQ(lamps->indicator, -1);
}

// The indicators say what the arrow says: a player who holds the accelerator from a level's
// start meets the way's first junction; once the arrow's words name a left turn the left
// indicator blinks and the right one stays dark (and the other way round), and on a way straight
// on neither blinks.
struct GuidedTurn {
    int level;
    const char* words;  // how the arrow's words start while the turn is shown
    int side;           // -1 left, 1 right, 0 none
};

TEST(TurnSignals, TheIndicatorBlinksForTheTurnTheArrowNames) {
    const GuidedTurn cases[] = {
        {0, "Left ", -1},   // east along Row 0, then north up Avenue 1
        {10, "Right ", 1},  // north up Avenue 0, then east along Row 4
        {2, "", 0},         // east along Row 3 all the way to the stop
    };
    for (const GuidedTurn& c : cases) {
        SCOPED_TRACE("career level " + std::to_string(c.level));
        const auto started = testing_support::game_on_mission({.level = c.level});
        engine::Engine& game = *started;
        GameManager& gm = *GameManager::Instance;
        gm.StartGame();
        auto* lamps = gm.current_bus_object()->get_in_children<content::models::BusLamps>();
        ASSERT_NE(lamps, nullptr);
        const engine::Text* words = game.scene().find("Distance")->get<engine::Text>();
        auto lit = [](const std::shared_ptr<engine::Material>& m) {
            return m->emission().r > 0.5f;
        };

        game.input().queue_key("up", true);
        int turn_frames = 0, asked = 0, other = 0, plain_frames = 0;
        for (int f = 0; f < 60 * 12 && turn_frames < 90; ++f) {
            game.frame(1.0 / 60);
            const std::string& text = words->text;
            const bool names_turn = text.rfind("Left ", 0) == 0 || text.rfind("Right ", 0) == 0 ||
                                    text.rfind("U-turn ", 0) == 0 ||
                                    text.rfind("Straight on ", 0) == 0;
            if (!names_turn) {
                ++plain_frames;
                EXPECT_FALSE(lit(lamps->left_indicator) || lit(lamps->right_indicator))
                    << "an indicator blinks while the arrow says " << text;
                continue;
            }
            ASSERT_NE(c.side, 0) << "the arrow names a turn: " << text;
            ASSERT_EQ(text.rfind(c.words, 0), 0u) << text;
            // A blink starts with the turn's words; its first frame may still be dark.
            ++turn_frames;
            const auto& wanted = c.side < 0 ? lamps->left_indicator : lamps->right_indicator;
            const auto& unwanted = c.side < 0 ? lamps->right_indicator : lamps->left_indicator;
            asked += lit(wanted);
            other += lit(unwanted);
        }
        game.input().queue_key("up", false);
        EXPECT_GT(plain_frames, 0) << "the arrow never showed the way without a turn";
        if (c.side == 0) continue;
        EXPECT_EQ(turn_frames, 90) << "the arrow never named the turn for 1.5 s";
        EXPECT_GT(asked, 20) << "the indicator for the turn stays dark";
        EXPECT_LT(asked, 70) << "the indicator for the turn does not blink";
        EXPECT_EQ(other, 0) << "the other side blinks";
    }
}

}  // namespace
