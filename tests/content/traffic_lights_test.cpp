// The city's traffic lights in play: a bus driven by a player's keys through a red is told so on
// the notice card and counted (no hit, but a star); one that stops at the line and goes at green is
// not; the autopilot, in both its hands, stops at reds and still wins the level.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/autoplay.h"
#include "content/gameplay/mission_stars_watch.h"
#include "content/scene_table.h"
#include "missions/GameManager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/services.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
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

// The four ways into a junction (each along the ground) and, for each, the driver's right.
struct Approach {
    engine::Vec3 in, right;
};
std::vector<Approach> approaches(const engine::TrafficSignal& s) {
    engine::Vec3 fwd = s.object().rotation() * engine::Vec3{0, 0, 1};
    fwd.y = 0;
    fwd = engine::normalized(fwd);
    const engine::Vec3 across{fwd.z, 0, -fwd.x};
    std::vector<Approach> out;
    for (engine::Vec3 in : {fwd, fwd * -1, across, across * -1})
        out.push_back({in, engine::Vec3{in.z, 0, -in.x}});
    return out;
}

// Metres right of the road's middle line a driver comes in at: astride the middle as the buses
// drive, in the cars' lane, and by the kerb.
constexpr float kAcrossTheWayIn[] = {0.3f, 1.2f, 3, 6, 9.5f};

// Hands `check` each way a driver comes into the junction, 40 m out: along each approach, at each
// place across the way in, with the stop line the lights hold it at there.
template <class Check>
void at_each_way_in(const engine::TrafficSignal& s, Check check) {
    for (const Approach& a : approaches(s))
        for (float across : kAcrossTheWayIn) {
            SCOPED_TRACE(std::to_string(a.in.x) + "," + std::to_string(a.in.z) + " at " +
                         std::to_string(across) + " m");
            const engine::Vec3 from = s.object().position() - a.in * 40 + a.right * across;
            const auto line = s.stop_line_for(from, a.in);
            ASSERT_TRUE(line.has_value());
            check(a, from, *line);
        }
}

// Where the lights hold a driver coming in (the line it is judged at, that cars and the
// autopilot stop short of) a white line is painted on the road: its far edge on that line, across
// the way in from the middle line to the kerb.
TEST_F(LightsInPlay, EachWayIntoALitJunctionHasItsStopLinePaintedWhereDriversStop) {
    start();
    const auto signals = game_->scene().all<engine::TrafficSignal>();
    ASSERT_FALSE(signals.empty());
    for (const engine::TrafficSignal* s : signals) {
        SCOPED_TRACE(s->object().name);
        std::vector<engine::MeshRenderer*> renderers;
        s->object().collect_in_children(renderers);
        std::vector<engine::Bounds> painted;
        for (const auto* r : renderers) {
            const engine::Bounds b = r->world_bounds();
            if (b.size().y < 0.02f && b.max.y < 0.2f) painted.push_back(b);
        }
        at_each_way_in(*s, [&](const Approach& a, engine::Vec3 from, const engine::StopLine& line) {
            const engine::Vec3 stop = from + a.in * line.distance;
            bool found = false;
            for (const engine::Bounds& b : painted) {
                if (stop.x < b.min.x - 0.05f || stop.x > b.max.x + 0.05f ||
                    stop.z < b.min.z - 0.05f || stop.z > b.max.z + 0.05f)
                    continue;
                // The bounds' corners along the way in: the line ends where the lights hold.
                float nearest = 1e9f, furthest = -1e9f;
                for (float x : {b.min.x, b.max.x})
                    for (float z : {b.min.z, b.max.z}) {
                        const float along = engine::dot(engine::Vec3{x, 0, z} - stop, a.in);
                        nearest = std::min(nearest, along);
                        furthest = std::max(furthest, along);
                    }
                EXPECT_NEAR(furthest, 0, 0.05f) << "the painted line is not at the stop line";
                EXPECT_GT(nearest, -1.0f) << "the painted line is deeper than a line";
                found = true;
            }
            EXPECT_TRUE(found) << "no line painted where the lights hold a driver";
        });
    }
}

// A driver stopped at the line sees a lamp head of its way through the windscreen: ahead of the
// eye, within a windscreen's spread, and facing it (the head over the lane hangs above and behind
// the cab, out of sight).
TEST_F(LightsInPlay, ADriverStoppedAtTheLineSeesAHeadOfItsWay) {
    start();
    for (const engine::TrafficSignal* s : game_->scene().all<engine::TrafficSignal>()) {
        SCOPED_TRACE(s->object().name);
        at_each_way_in(*s, [&](const Approach& a, engine::Vec3 from, const engine::StopLine& line) {
            // A bus's driver, a metre behind the front bumper, which is at the line.
            const engine::Vec3 eye = from + a.in * (line.distance - 1) + engine::Vec3{0, 2.6f, 0};
            bool seen = false;
            for (const auto& head : s->heads) {
                const engine::SceneObject* lamp = head ? head->find_child("Red") : nullptr;
                if (!lamp) continue;
                const engine::Vec3 facing = head->rotation() * engine::Vec3{0, 0, 1};
                const engine::Vec3 d = lamp->position() - eye;
                const float ahead = engine::dot(d, a.in);
                if (engine::dot(facing, a.in) > -0.9f || ahead < 4) continue;
                const float aside = std::abs(engine::dot(d, a.right)) / ahead, up = d.y / ahead;
                seen =
                    seen || (aside < std::tan(0.7f) && up < std::tan(0.4f) && up > -std::tan(0.2f));
            }
            EXPECT_TRUE(seen) << "no head of this way in sight from the line";
        });
    }
}

}  // namespace
