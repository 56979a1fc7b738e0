// The city's traffic lights in play: a bus driven by a player's keys through a red is told so on
// the notice card and counted (no hit, but a star); one that stops at the line and goes at green is
// not; the autopilot, in both its hands, stops at reds and still wins the level.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "content/autoplay.h"
#include "content/gameplay/mission_stars_watch.h"
#include "content/scene_table.h"
#include "missions/GameManager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/services.h"
#include "platform/store/memory_preference_store.h"
#include "platform/ui/ui.h"
#include "platform/vehicle/autopilot.h"
#include "platform/vehicle/vehicle.h"
#include "platform/walker/traffic_signal.h"
#include "shell/MainMeny.h"
#include "shell/scene_index.h"

namespace {

using engine::SignalAspect;

// Career level 11 starts the bus on Row 2 at x = 20, heading east, 62 m short of the stop line
// (x = 87) of the lit junction of Avenue 1 (x = 100); it crosses the junction on way 1.
constexpr const char* kJunction = "Lights_1_2";
constexpr float kStopLineX = 87;
constexpr int kWay = 1;

class LightsInPlay : public ::testing::Test {
  protected:
    void start(int level = 11) {
        game_ = std::make_unique<engine::Engine>(
            std::make_unique<engine::MemoryPreferenceStore>(),
            engine::headless_services(engine::AdsMode::None, 4096));
        content::install(*game_);
        game_->prefs().set_int("Level", level);
        game_->prefs().set_int("Truck", 0);
        game_->prefs().set_int("Onceinlife", 1);
        MainMeny::career = true;
        MainMeny::Parking = false;
        game_->start(scene_index::Gameplay);
        game_->frame(1.0 / 60);
        gm_ = GameManager::Instance.get();
        ASSERT_NE(gm_, nullptr);
        auto* junction = game_->scene().find(kJunction);
        ASSERT_NE(junction, nullptr);
        signal_ = junction->get<engine::TrafficSignal>();
        ASSERT_NE(signal_, nullptr);
    }
    // The mission card's START, as the keyboard presses it.
    void press_start() {
        tap("return");
        frames(3);
        ASSERT_TRUE(gm_->gameStart);
    }
    void frames(int n) {
        for (int f = 0; f < n; ++f) game_->frame(1.0 / 60);
    }
    void key(const char* k, bool down) { game_->input().queue_key(k, down); }
    void tap(const char* k) {
        key(k, true);
        frames(1);
        key(k, false);
    }
    engine::SceneObject& bus() { return *gm_->current_bus_object(); }
    float front_x() {
        return bus().position().x + bus().get<engine::Vehicle>()->tuning.body_size.z / 2;
    }
    SignalAspect light() const { return signal_->aspect(kWay); }
    // Runs until the junction's way turns `aspect` (from another).
    void until_turns(SignalAspect aspect) {
        while (light() == aspect) frames(1);
        while (light() != aspect) frames(1);
    }
    bool logged(const std::string& line) const {
        for (const auto& l : game_->log().lines())
            if (l == line) return true;
        return false;
    }
    bool notice_shown(const char* words) const {
        return gm_->notificationPanel->active_in_hierarchy() &&
               gm_->notificationText->text == words;
    }
    std::string notice_title() const {
        auto* t = game_->scene().find("NoticeTitle");
        return t ? t->get<engine::Text>()->text : "";
    }

    std::unique_ptr<engine::Engine> game_;
    GameManager* gm_ = nullptr;
    engine::TrafficSignal* signal_ = nullptr;
};

// Up held from the moment the light turns amber: the bus gets to the line on red.
TEST_F(LightsInPlay, ABusDrivenThroughARedIsToldAndCountedButNotHit) {
    start();
    press_start();
    until_turns(SignalAspect::Amber);
    const int hits = gm_->hit, knocks = gm_->knocks;
    key("up", true);
    SignalAspect crossed_on = SignalAspect::Green;
    for (int f = 0; f < 20 * 60 && front_x() < kStopLineX + 15; ++f) {
        const bool short_of_line = front_x() < kStopLineX;
        frames(1);
        if (short_of_line && front_x() >= kStopLineX) crossed_on = light();
    }
    key("up", false);
    ASSERT_GE(front_x(), kStopLineX + 15) << "the bus never got across the junction";
    EXPECT_EQ(crossed_on, SignalAspect::Red);
    EXPECT_EQ(gm_->redLightsRun, 1);
    EXPECT_TRUE(notice_shown(notices::kRedLight));
    EXPECT_EQ(notice_title(), "RED LIGHT");
    EXPECT_TRUE(logged("red light run at Lights_1_2 (1 so far)"));
    EXPECT_EQ(gm_->hit, hits);
    EXPECT_EQ(gm_->knocks, knocks);
    EXPECT_FALSE(gm_->winOrlose);
    // The notice goes like any other, and the count stays.
    frames(5 * 60);
    EXPECT_FALSE(gm_->notificationPanel->active_in_hierarchy());
    EXPECT_EQ(gm_->redLightsRun, 1);

    // Played on to its win, the run loses a star for it, and the win panel says why.
    content::AutoPlayer player(*game_);
    auto state = player.step();
    for (int f = 0; f < 600 * 60 && state != content::AutoPlayer::State::Finished; ++f) {
        game_->frame(1.0 / 60);
        state = player.step();
    }
    ASSERT_TRUE(gm_->levelWinPanel->active_in_hierarchy()) << player.doing();
    EXPECT_EQ(gm_->redLightsRun, 1);
    const auto watches = game_->scene().all<content::gameplay::MissionStarsWatch>();
    ASSERT_EQ(watches.size(), 1u);
    const auto* watch = watches.front();
    ASSERT_TRUE(watch->result().has_value());
    EXPECT_EQ(watch->run().red_lights_run, 1);
    EXPECT_NE(watch->missed->text.find("Ran a red light"), std::string::npos)
        << watch->missed->text;
}

// The same red, but the player brakes short of the line, waits, and drives on at green.
TEST_F(LightsInPlay, ABusThatWaitsAtTheLineForGreenRunsNoRed) {
    start();
    press_start();
    until_turns(SignalAspect::Amber);
    key("up", true);
    while (front_x() < kStopLineX - 30) frames(1);
    key("up", false);
    key("down", true);
    while (bus().get<engine::Vehicle>()->forward_speed_kmh() > 0.5f) frames(1);
    key("down", false);
    frames(30);
    ASSERT_LT(front_x(), kStopLineX);
    EXPECT_EQ(light(), SignalAspect::Red);
    until_turns(SignalAspect::Green);
    key("up", true);
    while (front_x() < kStopLineX + 15) frames(1);
    key("up", false);
    EXPECT_EQ(gm_->redLightsRun, 0);
    EXPECT_FALSE(notice_shown(notices::kRedLight));
}

// The autopilot sent across the junction as the light turns amber stands short of the line
// until green, then drives on to its goal.
TEST_F(LightsInPlay, TheAutopilotStopsAtARedAndGoesAtGreen) {
    start();
    press_start();
    until_turns(SignalAspect::Amber);
    auto& pilot = bus().add<engine::Autopilot>();
    pilot.drive_to({160, 0, 200});
    float furthest_on_red = -1e9f;
    bool waited = false;
    for (int f = 0; f < 60 * 60 && !pilot.arrived(); ++f) {
        frames(1);
        if (light() == SignalAspect::Red && front_x() < kStopLineX + 5)
            furthest_on_red = std::max(furthest_on_red, front_x());
        waited = waited || pilot.waiting_at_light();
    }
    EXPECT_TRUE(pilot.arrived());
    EXPECT_TRUE(waited);
    EXPECT_LT(furthest_on_red, kStopLineX);
    EXPECT_GT(furthest_on_red, kStopLineX - 6);
    EXPECT_TRUE(logged("autopilot: waiting at a red light"));
    EXPECT_EQ(gm_->redLightsRun, 0);
}

// The whole level played by the autoplayer with either hands: it waits at reds on the way,
// runs none, and wins.
TEST_F(LightsInPlay, TheAutoplayerWithEitherHandsKeepsToTheLightsAndWins) {
    for (auto hands : {content::AutoPlayer::Hands::Pilot, content::AutoPlayer::Hands::Keys}) {
        SCOPED_TRACE(hands == content::AutoPlayer::Hands::Keys ? "keys" : "pilot");
        start();
        content::AutoPlayer player(*game_, hands);
        auto state = player.step();
        for (int f = 0; f < 600 * 60 && state != content::AutoPlayer::State::Finished; ++f) {
            game_->frame(1.0 / 60);
            state = player.step();
        }
        ASSERT_EQ(state, content::AutoPlayer::State::Finished) << player.doing();
        EXPECT_TRUE(gm_->levelWinPanel->active_in_hierarchy());
        EXPECT_TRUE(logged("autopilot: waiting at a red light"));
        EXPECT_EQ(gm_->redLightsRun, 0);
    }
}

}  // namespace
