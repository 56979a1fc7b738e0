#include "content/gameplay/stage.h"
#include "content/objectives.h"
#include "platform/camera.h"
#include "platform/colliders.h"
#include "platform/material.h"
#include "platform/mesh.h"
#include "platform/mesh_renderer.h"
#include "platform/road_network.h"

// A small world to play the gameplay scene in while the game's own city and levels are not
// there: one straight road, a few buildings, and every record a drive to a finish line.
namespace content::gameplay {

namespace {

using engine::SceneObject;
using engine::Vec3;

SceneObject& solid(engine::Scene& s, const std::string& name, SceneObject* parent, Vec3 at,
                   Vec3 size, unsigned colour, const char* tag = nullptr) {
    auto& o = s.create(name, parent);
    o.set_position(at);
    o.add<engine::BoxCollider>().size = size;
    o.add<engine::MeshRenderer>(engine::Mesh::box(size),
                                engine::Material::make(name, engine::Color::rgb(colour)));
    if (tag) o.tag = tag;
    return o;
}

SceneObject& place(engine::Scene& s, const std::string& name, SceneObject* parent, Vec3 at,
                   Vec3 euler = {}) {
    auto& o = s.create(name, parent);
    o.set_position(at);
    o.set_euler(euler);
    return o;
}

// A level of the stand-in world: the bus starts on the road and drives to a finish line.
MyLevels finish_line_level(engine::Scene& s, const std::string& name, float limit) {
    auto& root = s.create(name);
    root.set_active(false);
    MyLevels r;
    r.Level = root;
    r.BusSpawnPosition = place(s, "BusSpawn", &root, {3, 2.2f, 0});
    r.SecCameraPosition = place(s, "IntroCamera", &root, {-8, 9, -14}, {22, 25, 0});
    r.maxTime = limit;
    r.MissionStatement = "Drive to the finish line.";
    r.weather = myweather::simple;
    r.timenow = timeview::Morning;
    auto& finish = s.create("FinishParking", &root);
    finish.tag = "FinishParking";
    finish.set_position({3, 1.5f, 90});
    auto& box = finish.add<engine::BoxCollider>();
    box.size = {8, 3, 4};
    box.is_trigger = true;
    auto& view = place(s, "FinishView", &finish, {-10, 8, 80}, {25, 40, 0});
    view.set_active(false);
    auto& finish_camera = view.add<engine::Camera>();
    finish_camera.orthographic = false;
    finish_camera.clear = engine::CameraClear::Sky;
    auto& goals = root.add<LevelObjectives>();
    goals.steps.push_back({Objective::Kind::Drive, finish, "", 0, "the finish line"});
    return r;
}

}  // namespace

void build_world(Stage& st) {
    auto& s = st.scene;
    auto& gm = st.gm;
    auto& city = s.create("CityEnvironment");
    solid(s, "Ground", &city, {0, -0.5f, 150}, {400, 1, 600}, 0x55606B);
    solid(s, "Road", &city, {0, 0.01f, 150}, {14, 0.02f, 600}, 0x2B2F36)
        .get<engine::BoxCollider>()
        ->set_enabled(false);
    for (int i = 0; i < 6; ++i) {
        const float z = 20.0f + 50.0f * static_cast<float>(i);
        solid(s, "Building", &city, {-22, 6, z}, {16, 12, 30}, 0xB58863, "Building");
        solid(s, "Building", &city, {22, 8, z}, {16, 16, 30}, 0x8D9DB0, "Building");
    }
    auto& roads = city.add<engine::RoadNetwork>().roads;
    roads.connect(roads.add_node({3, 0, -40}), roads.add_node({3, 0, 300}));
    gm.CityEnvironment = city;

    auto& parking = s.create("ParkingEnvironment");
    parking.set_active(false);
    solid(s, "Ground", &parking, {0, -0.5f, 150}, {400, 1, 600}, 0x707A70);
    gm.ParkingEnvironment = parking;

    auto& props = s.create("FreeModeProps");
    props.set_active(false);
    gm.FreeModeProps = props;
    auto& traffic = s.create("WaypointsForRam");
    gm.WaypointsForRam = traffic;

}

void build_missions(Stage& st) {
    auto& s = st.scene;
    auto& gm = st.gm;
    for (int i = 0; i < 5; ++i)
        gm.differentpos.emplace_back(&place(s, "FreeSpawn " + std::to_string(i), nullptr,
                                            {3, 2.2f, static_cast<float>(i) * 10.0f}));

    for (int i = 0; i < 20; ++i)
        gm.myLevels.push_back(finish_line_level(s, "Career " + std::to_string(i), 120));
    for (int i = 0; i < 15; ++i)
        gm.PmyLevels.push_back(finish_line_level(s, "Parking " + std::to_string(i), 120));
}

}  // namespace content::gameplay
