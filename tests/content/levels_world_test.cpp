// The game's own level data: it passes its checks, and the world and every level build into a
// scene with their records, roads and objectives.
#include <gtest/gtest.h>

#include "content/levels/factory.h"
#include "content/levels/levels.h"
#include "content/objectives.h"
#include "missions/GameManager.h"
#include "platform/road_network.h"
#include "platform/scene.h"
#include "platform/scene_object.h"
#include "support/test_engine.h"

namespace {

TEST(GameLevels, PassTheirChecksAndCoverEveryRule) {
    std::string all;
    for (const auto& line : content::levels::check_game_levels()) all += line + "\n";
    EXPECT_EQ(all, "");
}

struct Built {
    content::levels::World world;
    content::levels::Missions missions;
};

// The scene's own objects that levels name, then the world and the levels, as scene 2 builds
// them. The controller stays inactive: these tests look at the data, not at a mission.
void build(engine::Scene& s, Built& out) {
    auto& gm = s.create("GameManager");
    gm.tag = "GameManager";
    gm.set_active(false);
    gm.add<GameManager>();
    for (const char* name : {"MainCamera", "TPSCamera", "Driver", "TPS_Canvas", "Takereward"})
        s.create(name);
    out.world = content::levels::load_world(s);
    out.missions = content::levels::load_missions(s);
}

TEST(GameLevels, BuildWithEveryRecordAndObjective) {
    testing_support::TestEngine e;
    Built b;
    e.start([&](engine::Scene& s) { build(s, b); });
    e.frames(3);

    // Nothing the data names is missing, but for components still to come.
    auto unbuilt = content::levels::unbuilt_components();
    for (const auto& line : e->log().lines()) {
        if (line.rfind("level data:", 0) != 0) continue;
        bool expected = false;
        for (const auto& c : unbuilt) expected |= line.find(c) != std::string::npos;
        EXPECT_TRUE(expected) << line;
    }

    ASSERT_TRUE(b.world.CityEnvironment);
    EXPECT_TRUE(b.world.CityEnvironment->active_self());
    ASSERT_TRUE(b.world.ParkingEnvironment);
    EXPECT_FALSE(b.world.ParkingEnvironment->active_self());
    ASSERT_TRUE(b.world.FreeModeProps);
    EXPECT_FALSE(b.world.FreeModeProps->active_self());
    ASSERT_TRUE(b.world.WaypointsForRam);
    EXPECT_TRUE(b.world.StreetLights);
    EXPECT_EQ(b.missions.differentpos.size(), 5u);

    ASSERT_EQ(b.missions.myLevels.size(), 20u);
    ASSERT_EQ(b.missions.PmyLevels.size(), 15u);
    auto roads = engine::scene_roads(e->scene());
    EXPECT_GT(roads.size(), 40);
    int levels = 0;
    for (auto* list : {&b.missions.myLevels, &b.missions.PmyLevels})
        for (const MyLevels& r : *list) {
            ++levels;
            ASSERT_TRUE(r.Level);
            SCOPED_TRACE(r.Level->name);
            EXPECT_FALSE(r.Level->active_self());
            EXPECT_TRUE(r.BusSpawnPosition);
            EXPECT_GT(r.maxTime, 0);
            auto* goals = r.Level->get<content::LevelObjectives>();
            ASSERT_NE(goals, nullptr);
            ASSERT_FALSE(goals->steps.empty());
            for (const auto& step : goals->steps) {
                if (step.kind == content::Objective::Kind::Drive ||
                    step.kind == content::Objective::Kind::Walk) {
                    EXPECT_TRUE(step.target) << step.note;
                }
            }
        }
    EXPECT_EQ(levels, 35);
    for (const MyLevels& r : b.missions.PmyLevels) EXPECT_TRUE(r.SecCameraPosition);
    // The records as the tables give them.
    EXPECT_EQ(b.missions.myLevels[2].weather, myweather::rainy);
    EXPECT_EQ(b.missions.myLevels[12].timenow, timeview::night);
    EXPECT_TRUE(b.missions.myLevels[3].opendoorPanle);
    EXPECT_TRUE(b.missions.myLevels[6].Driver);
    EXPECT_TRUE(b.missions.myLevels[6].CharacterPos);
    EXPECT_TRUE(b.missions.myLevels[16].dropOnly);
    EXPECT_TRUE(b.missions.myLevels[10].destination);
    EXPECT_FALSE(b.missions.myLevels[0].Driver);
    EXPECT_EQ(b.missions.myLevels[19].maxTime, 420);
    EXPECT_EQ(b.missions.PmyLevels[14].maxTime, 180);
}

}  // namespace
