// The game's own level data: it passes its checks, and the world and every level build into a
// scene with their records, roads and objectives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "content/levels/factory.h"
#include "content/levels/levels.h"
#include "content/levels/loader.h"
#include "content/levels/schema.h"
#include "content/objectives.h"
#include "missions/GameManager.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/render/light.h"
#include "platform/walker/road_network.h"
#include "support/test_engine.h"

namespace {

TEST(GameLevels, PassTheirChecksAndCoverEveryRule) {
    std::string all;
    for (const auto& line : content::levels::check_game_levels()) all += line + "\n";
    EXPECT_EQ(all, "");
}

// Outside scripts find an object by the name of the field that refers to it, so a single
// reference of a game component names an object called after that field, but for these, whose
// object is rightly something else as well:
const std::set<std::string> kSharedReferences = {
    // the next marker of the route: a checkpoint or a stop, called as such
    "nextCheckpoint.nextWaypoint", "nextPickPoint.nextPoint",
    // the animator of the moving prop itself (the rail car, the ferry, the gate, the door)
    "runingCar.ThisAnimation", "moveslide.ThisAnimation", "offobjects.dooranimtion",
    // a car of the traffic, which the object follows
    "cubeposition.pos",
    // the typewriter types into its own text, the principal's "typing"
    "UITextTypeWriter.textToBeTyped",
    // the mission controller, called "GameManager" as the game finds it by name
    "CarWash.gamemanager", "ShopKeeper.gamemanager", "Principal.gamemanager",
    "passengerMove.gameManager",
    // the scene's driving and on-foot cameras ("MainCamera", "TPSCamera") and walking driver
    // ("Driver"), named after the controller's fields
    "CarWash.BusCamera", "ShopKeeper.BusCamera", "SecondaryCamera.camera", "ShopKeeper.character",
    "Principal.character"};

bool single_reference(content::levels::FieldKind k) {
    using K = content::levels::FieldKind;
    return k == K::Object || k == K::Animator || k == K::Renderer || k == K::Camera ||
           k == K::UiText || k == K::Audio || k == K::Manager;
}

void misnamed_references(const content::levels::Node& n, const std::string& at, std::string& out) {
    const std::string here = at.empty() ? n.name : at + "/" + n.name;
    for (const auto& c : n.components) {
        const auto* schema = content::levels::component_schema(c.type);
        if (!schema || !schema->game) continue;
        for (const auto& [field, value] : c.fields.items()) {
            const auto* f = content::levels::field_schema(*schema, field);
            if (!f || !single_reference(f->kind) || !value.is_string()) continue;
            const std::string path = value.get<std::string>();
            const std::string name = path.substr(path.rfind('/') + 1);
            if (name != field && !kSharedReferences.count(c.type + "." + field))
                out += here + ": " + c.type + "." + field + " names " + path + "\n";
        }
    }
    for (const auto& child : n.children) misnamed_references(child, here, out);
}

TEST(GameLevels, EveryReferenceNamesAnObjectCalledAfterItsField) {
    const auto& c = content::levels::game_catalogue();
    std::string out;
    for (const auto* w : {&c.city, &c.parking, &c.traffic}) misnamed_references(w->root, "", out);
    for (const auto* list : {&c.career, &c.parking_levels})
        for (const auto& l : *list) misnamed_references(l.root, "", out);
    misnamed_references(c.free.root, "", out);
    EXPECT_EQ(out, "");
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

namespace {

// Street lamps light the road: each shines down from over a street (streets run along
// x = 100 i and z = 100 j, 20 m wide), not over the verge beside it.
TEST(GameLevels, StreetLampsShineDownOnTheStreets) {
    testing_support::TestEngine e;
    Built b;
    e.start([&](engine::Scene& s) { build(s, b); });
    e.frames(1);
    ASSERT_TRUE(b.world.StreetLights);
    int lamps = 0;
    for (engine::Light* l : e->scene().all<engine::Light>()) {
        bool street = false;
        for (engine::SceneObject* up = l->object().parent(); up; up = up->parent())
            street |= up == b.world.StreetLights.get();
        if (!street) continue;
        ++lamps;
        const engine::Vec3 at = l->object().position();
        SCOPED_TRACE(l->object().path());
        EXPECT_LT(l->direction().y, -0.95f) << "not shining down";
        auto off_street = [](float v) { return std::abs(v - 100 * std::round(v / 100)); };
        EXPECT_LT(std::min(off_street(at.x), off_street(at.z)), 9.0f) << at.x << ", " << at.z;
    }
    EXPECT_GT(lamps, 10);
}

}  // namespace
