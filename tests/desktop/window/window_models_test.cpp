// The low-poly models drawn in the window: a showroom of the four buses on a road with the
// city's smaller things around them, by day and at night.
#include "content/bus_fleet.h"
#include "content/models/models.h"
#include "desktop/scene_drawer.h"
#include "desktop/window/window_fixture.h"
#include "desktop/world_renderer.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_world.h"

namespace {

using engine::Color;
using engine::Vec3;
namespace models = content::models;

// Swaps the game's own scenes for a single showroom scene. The camera, sun and bus pointers are
// filled in by build and point at objects living in that scene, so they hold only while it stays
// loaded.
class ModelsWindowTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        // When the base set-up has skipped or failed, the game may not be there to use, so nothing
        // more is built.
        if (IsSkipped() || HasFatalFailure()) return;
        engine::SceneTable table;
        table[0] = [this](engine::Scene& s) { build(s); };
        // The table must be in place before start(0), which looks up scene 0 in it and so runs
        // build. The short run afterwards lets frames pass before a test takes its picture.
        game().set_scene_table(table);
        game().start(0);
        run_seconds(0.3);
    }

    void build(engine::Scene& s) {
        auto& cam_obj = s.create("Main Camera");
        cam_obj.tag = "MainCamera";
        cam_obj.set_local_position({-14, 7, -16});
        // From behind and to the left of the row, pitched 16 degrees down and turned 32 to the
        // right, the camera sees the buses' backs, the faces with the lowest z.
        cam_obj.set_euler({16, 32, 0});
        camera = &cam_obj.add<engine::Camera>();
        camera->orthographic = false;
        camera->main = true;
        camera->field_of_view = 55;
        camera->far_clip = 200;
        camera->clear = engine::CameraClear::Sky;

        auto& sun_obj = s.create("Sun");
        sun_obj.set_euler({48, -35, 0});
        sun = &sun_obj.add<engine::Light>();
        sun->intensity = 1.0f;

        // Sky and ambient colour belong to the scene's render world, so the night test can change
        // them later without rebuilding anything.
        engine::RenderWorld& world = engine::render_world(s);
        world.sky = engine::sky_material("day", Color::rgb(0x3f86d8), Color::rgb(0xcfe3f3),
                                         Color::rgb(0x6f8f5a));
        world.ambient = Color::rgb(0x7a8290);

        auto& ground = s.create("Ground");
        ground.add<engine::MeshRenderer>(engine::Mesh::plane(400, 400),
                                         engine::Material::make("grass", Color::rgb(0x7bb661)));
        auto& road = models::road(s, nullptr, 120, 16, 4);
        road.set_local_position({4, 0, 20});
        for (int k = 0; k < content::kFleetSize; ++k) {
            auto& bus = content::build_bus(s, k);
            const auto& t = content::bus_fleet()[static_cast<std::size_t>(k)].tuning;
            // The buses stand 4 apart at x -2, 2, 6 and 10. Half the body's height plus its
            // clearance lifts the centre: a body 3 high with 0.4 clearance would sit at y 1.9.
            bus.set_local_position(
                {-2 + 4.0f * static_cast<float>(k), t.body_size.y / 2 + t.ground_clearance, 6});
            models::bus(s, &bus, k);
            bus.set_active(true);
            // Kept in fleet order, so buses[k] is the bus built from fleet entry k.
            buses.push_back(&bus);
        }
        for (int i = 0; i < 4; ++i)
            models::child(s, nullptr, i)
                .set_local_position({-6.5f + 0.7f * static_cast<float>(i), 0.14f, 2});
        models::cone(s, nullptr).set_local_position({-4, 0.02f, -1});
        models::coin(s, nullptr).set_local_position({0, 0.3f, -2});
        models::traffic_car(s, nullptr, 0).set_local_position({9, 0.02f, 18});
        models::street_light(s, nullptr).set_local_position({-5, 0.14f, 12});
        models::tree(s, nullptr, 7, 0).set_local_position({-9, 0, 8});
        models::tree(s, nullptr, 8, 1).set_local_position({-10, 0, 16});
        models::building(s, nullptr, {14, 18, 10}, 0).set_local_position({-18, 0, 30});
        models::building(s, nullptr, {10, 24, 10}, 2).set_local_position({-4, 0, 44});
        models::fire_station(s, nullptr).set_local_position({24, 0, 46});
        models::car_wash(s, nullptr).set_local_position({22, 0, 24});
    }

    engine::Camera* camera = nullptr;
    engine::Light* sun = nullptr;
    std::vector<engine::SceneObject*> buses;
};

TEST_F(ModelsWindowTest, TheFourBusesShowTheirPaintAmongTheCitysThings) {
    desktop::Bitmap shot = screenshot("models-showroom");
    for (int k = 0; k < content::kFleetSize; ++k) {
        SCOPED_TRACE(k);
        // The paint on the bus's back, between the bumper and the rear window.
        engine::SceneObject* body =
            buses[static_cast<std::size_t>(k)]->find_descendant("BusLook/Body");
        ASSERT_NE(body, nullptr);
        engine::Bounds b = body->get<engine::MeshRenderer>()->world_bounds();
        // Half a unit right of the middle, one above the body's lowest point and just outside the
        // back face, so the pixel read lies on the panel facing the camera.
        Vec3 p = camera->world_to_screen({b.center().x + 0.5f, b.min.y + 1.0f, b.min.z - 0.01f});
        desktop::Rgb c = shot.at(static_cast<int>(p.x), static_cast<int>(p.y));
        // The spread between the strongest and weakest channel measures colour: grey (120,120,120)
        // gives 0, red (200,60,40) gives 160. It shows that there is paint, not which paint.
        EXPECT_GT(std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}), 40)
            << "a grey flank: " << int(c.r) << "," << int(c.g) << "," << int(c.b);
    }
    EXPECT_GT(app->drawer().world_renderer()->last_frame().meshes, 100);
}

TEST_F(ModelsWindowTest, AtNightTheHeadlightsLightTheRoad) {
    // Taken before the lights change, so both pictures share one scene and one camera and differ
    // by lighting.
    desktop::Bitmap day = screenshot("models-day");
    sun->intensity = 0.12f;
    engine::render_world(game().scene()).ambient = Color::rgb(0x1c2336);
    engine::render_world(game().scene()).sky = engine::sky_material(
        "night", Color::rgb(0x070b1c), Color::rgb(0x1c2546), Color::rgb(0x10141c));
    run_seconds(0.2);
    desktop::Bitmap night = screenshot("models-night");
    // The road ahead of the first bus is in its headlights; the road beside the buses is dark.
    auto sum = [&](const desktop::Bitmap& shot, Vec3 at) {
        Vec3 p = camera->world_to_screen(at);
        desktop::Rgb c = shot.at(static_cast<int>(p.x), static_cast<int>(p.y));
        return int(c.r) + c.g + c.b;
    };
    // The first point lies 9 units in front of the first bus's centre, the second 6 behind the
    // fourth's, both just above the ground.
    const Vec3 ahead{-2.5f, 0.03f, 15}, beside{10, 0.03f, 0};
    // If the dark point sums to 90 at night, the lit one must pass 150 and the same dark point by
    // day 190. The second check shows that night really fell, so the first can't pass on daylight
    // alone.
    EXPECT_GT(sum(night, ahead), sum(night, beside) + 60);
    EXPECT_GT(sum(day, beside), sum(night, beside) + 100);
}

}  // namespace
