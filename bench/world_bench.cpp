// The window's 3D pass under Mesa's software renderer on a private X server, at 1280x720: the
// frame time (median and 99th percentile) and the draw calls of a frame with a few hundred
// meshes (a grid of houses, roofs and trees over a ground, sun, sky, fog and lamps), seen from a
// driving camera. Each frame is a whole step: events, the engine's frame, drawing and the swap.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <sstream>
#include <vector>

#include "content/bus_fleet.h"
#include "content/models/models.h"
#include "desktop/desktop_app.h"
#include "desktop/scene_drawer.h"
#include "desktop/window/xvfb_display.h"
#include "desktop/world_renderer.h"
#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/model.h"
#include "platform/render/render_world.h"
#include "platform/temp_dir.h"

namespace {

using Clock = std::chrono::steady_clock;
using engine::Color;
using engine::Material;
using engine::Mesh;

// Blocks of houses in a grid: each a body, a roof and a tree beside it (3 meshes).
void build_town(engine::Scene& s, int per_side) {
    auto& cam_obj = s.create("Main Camera");
    cam_obj.tag = "MainCamera";
    cam_obj.set_local_position({0, 4, -14});
    cam_obj.set_euler({8, 20, 0});
    auto& cam = cam_obj.add<engine::Camera>();
    cam.orthographic = false;
    cam.far_clip = 300;
    cam.clear = engine::CameraClear::Sky;
    s.create("daylight").set_euler({50, 30, 0});
    s.find("daylight")->add<engine::Light>();
    engine::RenderWorld& world = engine::render_world(s);
    world.sky = engine::sky_material("morning", Color::rgb(0x2a6cc8), Color::rgb(0xc8dcf0),
                                     Color::rgb(0x607050));
    s.create("Ground").add<engine::MeshRenderer>(Mesh::plane(800, 800),
                                                 Material::make("grass", Color::rgb(0x58a040)));
    auto wall = Material::make("wall", Color::rgb(0xe8d8c0));
    wall->texture = "windows";
    auto roof = Material::make("roof", Color::rgb(0xb04030));
    auto leaves = Material::make("leaves", Color::rgb(0x2f8f3a));
    engine::Model house;
    house.box("Body", {6, 5, 6}, wall, {0, 2.5f, 0})
        .cone("Roof", 4.6f, 0, 2.5f, roof, {0, 6.25f, 0})
        .cone("Tree", 1.4f, 0, 4, leaves, {4.5f, 2, 0});
    const float spacing = 16;
    for (int i = 0; i < per_side; ++i)
        for (int j = 0; j < per_side; ++j) {
            auto& h = house.build(s, "House");
            h.set_local_position({(static_cast<float>(i) - per_side / 2.0f) * spacing, 0,
                                  static_cast<float>(j) * spacing});
        }
    for (int k = 0; k < 6; ++k) {
        auto& lamp = s.create("Lamp");
        lamp.set_local_position({static_cast<float>(k) * 10 - 25, 5, 10});
        auto& l = lamp.add<engine::Light>();
        l.kind = engine::LightKind::Point;
        l.range = 12;
        l.color = Color::rgb(0xffd890);
    }
}

// A city of the game's models: streets every 60 m in a grid, lined with buildings, trees and
// street lights, traffic cars driving, and the camera chasing a bus down a street at 40 km/h.
class CityRun : public engine::Component {
  public:
    engine::SceneObject* bus = nullptr;
    std::vector<engine::SceneObject*> cars;
    std::vector<engine::SceneObject*> walkers;  // children crossing the pavement to the kerb

  protected:
    void update() override {
        const float t = static_cast<float>(engine().clock().time);
        const float z = -150 + std::fmod(t * 11.0f, 300.0f);
        bus->set_position({1.8f, 1.8f, z});
        for (std::size_t i = 0; i < cars.size(); ++i) {
            float offset = static_cast<float>(i) * 37.0f;
            float along = std::fmod(t * 9.0f + offset, 360.0f) - 180;
            engine::Vec3 p = cars[i]->position();
            cars[i]->set_position({p.x, p.y, i % 2 ? -along : along});
        }
        for (std::size_t i = 0; i < walkers.size(); ++i) {
            engine::Vec3 p = walkers[i]->position();
            p.x = 12 - std::fmod(t * 1.2f + static_cast<float>(i) * 0.7f, 5.0f);
            walkers[i]->set_position(p);
        }
        if (auto* cam = engine::main_camera(scene())) {
            cam->object().set_position({1.8f, 5.5f, z - 12});
            cam->object().set_euler({12, 0, 0});
        }
    }
};

// `night`: a moonlit night sky, so the street lights and the bus's headlights are on.
void build_city(engine::Scene& s, bool night) {
    namespace models = content::models;
    auto& cam_obj = s.create("Main Camera");
    cam_obj.tag = "MainCamera";
    auto& cam = cam_obj.add<engine::Camera>();
    cam.orthographic = false;
    cam.far_clip = 600;
    cam.clear = engine::CameraClear::Sky;
    auto& sun = s.create("daylight");
    sun.set_euler({50, 30, 0});
    auto& light = sun.add<engine::Light>();
    light.shadows = true;
    engine::RenderWorld& world = engine::render_world(s);
    if (night) {
        light.color = Color::rgb(0x8FA6D8);
        light.intensity = 0.3f;
        world.sky = engine::sky_material("night", Color::rgb(0x0B1026), Color::rgb(0x1C2748),
                                         Color::rgb(0x10141C), Color::rgb(0x8FA6D8));
    } else {
        world.sky = engine::sky_material("morning", Color::rgb(0x5B9BE0), Color::rgb(0xCFE6F7),
                                         Color::rgb(0x6E7B6A), Color::rgb(0xFFF3DC));
    }
    s.create("Ground").add<engine::MeshRenderer>(Mesh::plane(1200, 1200),
                                                 Material::make("grass", Color::rgb(0x7bb661)));
    const int streets = 7;
    const float spacing = 60;
    auto& city = s.create("City");
    for (int i = 0; i < streets; ++i) {
        const float x = (static_cast<float>(i) - streets / 2) * spacing;
        models::road(s, &city, spacing * streets, 12, 2).set_local_position({x, 0, 0});
        auto& across = models::road(s, &city, spacing * streets, 12, 2);
        across.set_local_position({0, 0.005f, x});
        across.set_euler({0, 90, 0});
    }
    int variant = 0;
    for (int bx = 0; bx < streets - 1; ++bx)
        for (int bz = 0; bz < streets - 1; ++bz) {
            const float x0 = (static_cast<float>(bx) - streets / 2) * spacing + spacing / 2;
            const float z0 = (static_cast<float>(bz) - streets / 2) * spacing + spacing / 2;
            for (int k = 0; k < 4; ++k) {
                const float dx = k % 2 ? 12 : -12, dz = k / 2 ? 12 : -12;
                models::building(s, &city, {14, 10.0f + static_cast<float>((variant * 7) % 18), 14},
                                 variant)
                    .set_local_position({x0 + dx, 0, z0 + dz});
                ++variant;
            }
            models::tree(s, &city, 7, variant).set_local_position({x0 - 22, 0, z0});
            models::tree(s, &city, 6, variant + 1).set_local_position({x0 + 22, 0, z0});
            models::street_light(s, &city).set_local_position({x0 - 24.5f, 0.14f, z0 - 20});
        }
    auto& run = s.create("Run").add<CityRun>();
    auto& bus = s.create("Bus");
    models::bus(s, &bus, 1);
    run.bus = &bus;
    for (int i = 0; i < 12; ++i) {
        auto& car = models::traffic_car(s, nullptr, i);
        car.set_local_position(
            {(static_cast<float>(i % 7) - streets / 2) * spacing + (i % 2 ? -3.0f : 3.0f), 0, 0});
        if (i % 2) car.set_euler({0, 180, 0});
        run.cars.push_back(&car);
    }
}

// The city with stops along the bus's street, as a school run passes them: at each, children
// waiting on the pavement and some walking to the kerb.
void build_city_with_stops(engine::Scene& s) {
    build_city(s, false);
    auto* run = s.find("Run")->get<CityRun>();
    int variant = 0;
    for (int stop = 0; stop < 4; ++stop) {
        const float z = -130 + 20.0f * static_cast<float>(stop);
        for (int k = 0; k < 4; ++k, ++variant) {
            auto& child = content::models::child(s, nullptr, variant);
            child.set_local_position(
                {9 + 0.6f * static_cast<float>(k % 2), 0.14f, z - 1.1f * static_cast<float>(k)});
            child.set_euler({0, -90, 0});
            if (k == 3) run->walkers.push_back(&child);
        }
    }
}

// Steps the window a frame per iteration and reports the median and 99th percentile frame time,
// the meshes on and those drawn, and the draw calls; returns the renderer for further counters.
const desktop::WorldRenderer* time_frames(benchmark::State& state, desktop::DesktopApp& app) {
    std::vector<double> ms;
    for (auto _ : state) {
        auto t0 = Clock::now();
        app.step(1.0 / 60);
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    const desktop::WorldRenderer* w = app.drawer().world_renderer();
    state.counters["meshes"] = engine::render_world(app.engine().scene()).renderers().size();
    if (w) {
        state.counters["drawn"] = w->last_frame().meshes;
        state.counters["draw_calls"] = w->last_frame().draw_calls;
    }
    return w;
}

// Opens the window on a scene built by `build` at quality `level` (the device's own when
// negative) and steps past the moment the still scenery is merged into batches; then times its
// frames, with the batches and triangles of the last frame.
void time_scene(benchmark::State& state, std::function<void(engine::Scene&)> build,
                int level = -1) {
    if (!XvfbDisplay::shared().running()) {
        state.SkipWithError(("no X server: " + XvfbDisplay::shared().problem()).c_str());
        return;
    }
    TempDir dir;
    std::ostringstream out, err;
    desktop::WindowOptions o;
    o.data_dir = dir.path();
    o.fresh = true;
    o.sound = false;
    desktop::DesktopApp app(o, out, err);
    std::string error;
    if (!app.open(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    if (level >= 0) app.engine().device().set_quality_level(level);
    engine::SceneTable table;
    table[0] = std::move(build);
    app.engine().set_scene_table(table);
    app.engine().start(0);
    for (int i = 0; i < 40; ++i) app.step(1.0 / 60);

    if (const desktop::WorldRenderer* w = time_frames(state, app)) {
        state.counters["batches"] = w->last_frame().batches;
        state.counters["triangles"] = w->last_frame().triangles;
        state.counters["samples"] = app.render_samples();
    }
}

// The city at quality level `level`: median and 99th percentile frame time and draw calls.
void city_frames(benchmark::State& state, bool night) {
    time_scene(
        state, [night](engine::Scene& s) { build_city(s, night); },
        static_cast<int>(state.range(0)));
}
void BM_CityFrame(benchmark::State& state) {
    city_frames(state, false);
}
BENCHMARK(BM_CityFrame)->Arg(0)->Arg(2)->Arg(4)->Iterations(300)->Unit(benchmark::kMillisecond);

// The same at night: the nearest street lights and the headlights light the streets.
void BM_CityNight(benchmark::State& state) {
    city_frames(state, true);
}
BENCHMARK(BM_CityNight)->Arg(0)->Arg(2)->Arg(4)->Iterations(300)->Unit(benchmark::kMillisecond);

// The city at quality level `level` as the bus passes stops with children.
void BM_CityStops(benchmark::State& state) {
    time_scene(state, build_city_with_stops, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_CityStops)->Arg(0)->Arg(2)->Arg(4)->Iterations(300)->Unit(benchmark::kMillisecond);

void BM_WorldFrame(benchmark::State& state) {
    const int per_side = static_cast<int>(state.range(0));
    time_scene(state, [per_side](engine::Scene& s) { build_town(s, per_side); });
}

// The ground and sky alone; 10 x 10 houses: 301 meshes; 14 x 14: 589.
BENCHMARK(BM_WorldFrame)->Arg(0)->Arg(10)->Arg(14)->Iterations(300)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
