// The bus and the walking driver stay in the world: the city is closed at its edges, and what
// still gets below the ground or past its end is put back on the nearest road with a notice.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "content/gameplay/world_rescue.h"
#include "content/scene_table.h"
#include "missions/GameManager.h"
#include "platform/core/engine.h"
#include "platform/physics/rigid_body.h"
#include "platform/store/memory_preference_store.h"
#include "platform/ui/ui.h"
#include "platform/vehicle/vehicle.h"
#include "platform/walker/character.h"
#include "platform/walker/road_network.h"
#include "shell/MainMeny.h"
#include "shell/scene_index.h"

namespace {

using engine::Vec3;

// The city's ground, edge to edge.
constexpr float kWest = -80, kEast = 800, kSouth = -60, kNorth = 560;

class FreeDrive {
  public:
    FreeDrive() {
        game_ = std::make_unique<engine::Engine>(
            std::make_unique<engine::MemoryPreferenceStore>(),
            engine::headless_services(engine::AdsMode::None, 4096));
        content::install(*game_);
        MainMeny::career = false;
        MainMeny::Parking = false;
        game_->start(scene_index::Gameplay);
        seconds(1);
        gm = GameManager::Instance.get();
    }

    void seconds(double s) {
        for (int f = 0; f < static_cast<int>(s * 60 + 0.5); ++f) game_->frame(1.0 / 60);
    }
    void key(const char* k, bool down) { game_->input().queue_key(k, down); }
    engine::SceneObject& bus() { return *gm->current_bus_object(); }
    void place(engine::SceneObject& o, Vec3 at, float yaw) {
        o.set_position(at);
        o.set_rotation(engine::Quat::euler(0, yaw, 0));
        if (auto* rb = o.get<engine::RigidBody>(); rb && !rb->is_kinematic()) {
            rb->set_velocity({});
            rb->set_angular_velocity({});
        }
    }
    bool notice_shown() const {
        return gm->notificationPanel->active_self() &&
               gm->notificationText->text == content::gameplay::WorldRescue::kNotice;
    }
    // On a road edge of the scene, facing along it.
    ::testing::AssertionResult on_road_facing_along(const engine::SceneObject& o) const {
        const auto roads = engine::scene_roads(game_->scene());
        const auto on = roads.nearest_on_edge(o.position());
        if (!on) return ::testing::AssertionFailure() << "no roads";
        const float off = engine::ground_distance(on->point, o.position());
        // At a junction the road it faces along is the one a little ahead.
        const Vec3 facing = o.rotation() * Vec3{0, 0, 1};
        const auto ahead = roads.nearest_on_edge(o.position() + facing * 3.0f);
        const float along = std::abs(facing.x * ahead->direction.x + facing.z * ahead->direction.z);
        if (off > 1 || along < 0.99f)
            return ::testing::AssertionFailure()
                   << "at (" << o.position().x << ", " << o.position().z << "), " << off
                   << " m from the road, facing along it by " << along;
        return ::testing::AssertionSuccess();
    }

    GameManager* gm = nullptr;

  private:
    std::unique_ptr<engine::Engine> game_;
};

struct Hold {
    float turn;       // degrees the bus is turned from the spawn's heading: along its road
    const char* key;  // held for the whole run
};

class EverySpawn : public testing::TestWithParam<int> {};

// The accelerator held for two minutes from each free-drive spawn, both ways along its road and
// in reverse: the bus meets the city's edge (or a building) and stays on the ground inside it,
// with no rescue needed.
TEST_P(EverySpawn, TheBusHeldAtFullThrottleStaysInTheCity) {
    for (const Hold hold : {Hold{0, "up"}, Hold{180, "up"}, Hold{0, "down"}}) {
        FreeDrive d;
        ASSERT_NE(d.gm, nullptr);
        ASSERT_LT(GetParam(), static_cast<int>(d.gm->differentpos.size()));
        const auto& spawn = *d.gm->differentpos[static_cast<std::size_t>(GetParam())];
        const float spawn_yaw =
            std::atan2((spawn.rotation() * Vec3{0, 0, 1}).x, (spawn.rotation() * Vec3{0, 0, 1}).z) *
            180.0f / 3.14159265f;
        d.place(d.bus(), spawn.position(), spawn_yaw + hold.turn);
        d.seconds(1);
        d.key(hold.key, true);
        float farthest = 0;
        for (int s = 0; s < 120; ++s) {
            d.seconds(1);
            const Vec3 p = d.bus().position();
            const bool inside = p.x > kWest && p.x < kEast && p.z > kSouth && p.z < kNorth &&
                                p.y > content::gameplay::WorldRescue::kBelowGround;
            ASSERT_TRUE(inside) << "turned " << hold.turn << " key " << hold.key << " after " << s
                                << " s: (" << p.x << ", " << p.y << ", " << p.z << ")";
            ASSERT_FALSE(d.notice_shown()) << "turned " << hold.turn << " needed a rescue";
            farthest = std::max(farthest, engine::ground_distance(p, spawn.position()));
        }
        d.key(hold.key, false);
        // It did drive: to a building or to the edge.
        EXPECT_GT(farthest, 30) << "turned " << hold.turn << " key " << hold.key;
    }
}

INSTANTIATE_TEST_SUITE_P(FreeDrive, EverySpawn, testing::Range(0, 5));

struct Fall {
    const char* what;
    Vec3 at;
};

class Rescue : public testing::TestWithParam<Fall> {};

TEST_P(Rescue, TheBusIsPutBackOnTheNearestRoadWithANotice) {
    FreeDrive d;
    d.place(d.bus(), GetParam().at, 30);
    d.seconds(0.5);
    EXPECT_TRUE(d.on_road_facing_along(d.bus())) << GetParam().what;
    EXPECT_GT(d.bus().position().y, 0) << GetParam().what;
    EXPECT_TRUE(d.notice_shown()) << GetParam().what;
}

TEST_P(Rescue, TheWalkerIsPutBackOnTheNearestRoadWithANotice) {
    FreeDrive d;
    d.gm->walkingPlayer->get_out();
    d.seconds(0.5);
    auto& walker = d.gm->walkingPlayer->object();
    ASSERT_TRUE(walker.active_in_hierarchy());
    d.place(walker, GetParam().at, 30);
    d.seconds(0.5);
    EXPECT_TRUE(d.on_road_facing_along(walker)) << GetParam().what;
    EXPECT_GT(walker.position().y, -0.5f) << GetParam().what;
    EXPECT_TRUE(d.notice_shown()) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(OutOfTheWorld, Rescue,
                         testing::Values(Fall{"in the river, away from the ferry", {665, -4, 120}},
                                         Fall{"under the ground", {250, -30, 250}},
                                         Fall{"past the north edge", {300, 3, 700}},
                                         Fall{"past the east edge", {950, 3, 100}}));

// A mission on foot starts with the driver standing on the ground where the level puts them:
// in the world, so no rescue moves them and no notice covers the mission's card.
TEST(OnFoot, TheDriverStartsWhereTheLevelSaysWithNoNotice) {
    for (int level : {6, 9}) {
        SCOPED_TRACE("career level " + std::to_string(level));
        engine::Engine game(std::make_unique<engine::MemoryPreferenceStore>(),
                            engine::headless_services(engine::AdsMode::None, 4096));
        content::install(game);
        game.prefs().set_int("Level", level);
        MainMeny::career = true;
        MainMeny::Parking = false;
        game.start(scene_index::Gameplay);
        for (int f = 0; f < 60; ++f) game.frame(1.0 / 60);
        GameManager& gm = *GameManager::Instance;
        const engine::SceneObject* start =
            gm.myLevels.at(static_cast<std::size_t>(level)).CharacterPos.get();
        ASSERT_NE(start, nullptr);
        Vec3 moved = gm.Driver->position() - start->position();
        moved.y = 0;
        EXPECT_LT(engine::length(moved), 0.5f) << "the driver was moved off the start";
        EXPECT_FALSE(gm.notificationPanel->active_self() &&
                     gm.notificationText->text == content::gameplay::WorldRescue::kNotice)
            << "rescued from where the level starts";
    }
}

}  // namespace
