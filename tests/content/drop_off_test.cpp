// Getting off at the school: the bus is free to drive again once it has come to a halt in the
// stop (the stop's own rule), and a driver who leaves while the children are still getting off
// does not carry them away: they walk on to the pavement, and the drop-off ends with the last.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "content/autoplay.h"
#include "missions/BusTrigger.h"
#include "missions/DropPassenger.h"
#include "missions/GameManager.h"
#include "platform/core/engine.h"
#include "platform/core/input.h"
#include "platform/ui/ui.h"
#include "support/mission_start.h"

namespace {

class DropOff : public ::testing::Test {
  protected:
    void SetUp() override { game_ = testing_support::game_on_mission({}); }
    GameManager& gm() { return *GameManager::Instance; }
    void seconds(double s) {
        for (int f = static_cast<int>(s * 60 + 0.5); f > 0; --f) game_->frame(1.0 / 60);
    }
    engine::Button* shown_button(const std::string& operation) {
        for (engine::Button* b : game_->scene().registry<engine::Button>())
            if (b->operation == operation && b->object().active_in_hierarchy()) return b;
        return nullptr;
    }

    std::unique_ptr<engine::Engine> game_;
};

TEST_F(DropOff, ADriverLeavingWhileTheChildrenGetOffLeavesThemOnThePavement) {
    // As a player plays it up to the school's door button.
    content::AutoPlayer player(*game_);
    bool at_school = false;
    for (int f = 0; f < 60 * 200 && !at_school; ++f) {
        player.step();
        game_->frame(1.0 / 60);
        at_school = shown_button("dropOpenDoor") != nullptr;
    }
    ASSERT_TRUE(at_school) << "the bus never reached the school: " << player.doing();
    player.hand_back();
    GameManager& g = gm();
    engine::SceneObject* bus = g.current_bus_object();
    BusTrigger* rules = bus->get<BusTrigger>();
    seconds(0.5);
    EXPECT_FALSE(rules->frozen()) << "the halted bus is released by the stop";

    game_->input().queue_press(shown_button("dropOpenDoor"));
    seconds(0.8);
    std::vector<engine::SceneObject*> walking;
    std::vector<engine::Vec3> were;
    for (const auto& child : rules->dropObjects)
        if (child && child->active_in_hierarchy()) {
            walking.push_back(child.get());
            were.push_back(child->position());
        }
    ASSERT_EQ(walking.size(), 3u) << "the children getting off";

    const engine::Vec3 bus_was = bus->position();
    game_->input().queue_key("up", true);
    seconds(2.5);
    game_->input().queue_key("up", false);
    ASSERT_GT(engine::length(bus->position() - bus_was), 3.0f) << "the bus did not drive off";
    for (std::size_t i = 0; i < walking.size(); ++i) {
        SCOPED_TRACE(walking[i]->name);
        if (!walking[i]->active_in_hierarchy()) continue;  // already off and away
        // A child walks a metre a second; the bus took none with it.
        EXPECT_LT(engine::length(walking[i]->position() - were[i]), 3.0f)
            << "carried along by the bus";
    }
    // The last one off ends the drop-off: the mission is won.
    for (int f = 0; f < 60 * 10 && !g.winOrlose; ++f) game_->frame(1.0 / 60);
    EXPECT_TRUE(g.winOrlose) << "the drop-off never ended";
}

}  // namespace
