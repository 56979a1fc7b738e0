// Headless play of a city: 2,000 pieces of static scenery in blocks, 20 traffic cars circling
// their blocks, 30 walkers crossing town, and the bus on the autopilot driving to the far corner
// of the map. The figure that matters is how many game seconds one wall second simulates. The
// same town with traffic lights at every inner junction shows what the lights cost.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "city_scenery.h"
#include "content/bus_fleet.h"
#include "platform/core/engine.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics3d.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/store/memory_preference_store.h"
#include "platform/vehicle/autopilot.h"
#include "platform/walker/nav_agent.h"
#include "platform/walker/road_network.h"
#include "platform/walker/traffic.h"
#include "platform/walker/traffic_signal.h"

namespace {

using namespace engine;

constexpr int kColumns = bench::kCityColumns, kRows = bench::kCityRows;
constexpr double kFrame = 1.0 / 60;

// Roads run between the blocks: north-south at x = road_x(i), east-west at z = road_z(j).
float road_x(int i) {
    return static_cast<float>(i) * 80 - 414;
}
float road_z(int j) {
    return static_cast<float>(j) * 80 - 225;
}

struct City {
    Autopilot* pilot = nullptr;
    std::vector<NavAgent*> walkers;
    std::vector<std::pair<Vec3, Vec3>> walks;  // each walker's two ends
    Vec3 start{road_x(0), 0, road_z(0)};
    Vec3 goal{road_x(kColumns), 0, road_z(kRows)};
    // What the run did, so a fast figure cannot hide a bus that stands still.
    double bus_metres = 0;
    int goals_reached = 0;
    int walks_done = 0;    // walkers' arrivals at either end of their walk
    int paths_missed = 0;  // destinations a walker found no path to
    Vec3 bus_was{};

    explicit City(Scene& s, bool lights) {
        bench::build_city_scenery(s);
        build_roads(s);
        if (lights) build_lights(s);
        build_traffic(s);
        build_walkers(s);

        auto& bus = content::build_bus(s, 0, "Bus");
        const auto& t = content::bus_fleet()[0].tuning;
        bus.set_local_position({start.x, t.body_size.y / 2 + t.ground_clearance + 0.1f, start.z});
        pilot = &bus.add<Autopilot>();
        bus.set_active(true);
        bus_was = bus.local_position();
    }

    void build_roads(Scene& s) {
        auto& net = s.create("Roads").add<RoadNetwork>();
        for (int j = 0; j <= kRows; ++j)
            for (int i = 0; i <= kColumns; ++i) net.roads.add_node({road_x(i), 0, road_z(j)});
        auto node = [](int i, int j) { return j * (kColumns + 1) + i; };
        for (int j = 0; j <= kRows; ++j)
            for (int i = 0; i <= kColumns; ++i) {
                if (i < kColumns) net.roads.connect(node(i, j), node(i + 1, j));
                if (j < kRows) net.roads.connect(node(i, j), node(i, j + 1));
            }
    }

    // Lights at every junction inside the town, as the game's junctions have them: a head with
    // three lamps on each approach; neighbouring junctions a quarter of a cycle apart.
    void build_lights(Scene& s) {
        auto lamp_mesh = Mesh::cylinder();
        for (int j = 1; j < kRows; ++j)
            for (int i = 1; i < kColumns; ++i) {
                auto& junction = s.create("Lights");
                junction.set_local_position({road_x(i), 0, road_z(j)});
                auto& signal = junction.add<TrafficSignal>();
                signal.cycle.offset = static_cast<float>((i + j) % 4) * signal.cycle.period() / 4;
                for (int k = 0; k < 4; ++k) {
                    auto& head = s.create("Head", &junction);
                    head.set_local_position(Vec3{0, 5.6f, 0});
                    head.set_euler({0, 180.0f + 90.0f * static_cast<float>(k), 0});
                    for (const char* name : {"Red", "Amber", "Green"})
                        s.create(name, &head)
                            .add<MeshRenderer>(lamp_mesh,
                                               Material::make("lamp", {0.2f, 0.2f, 0.2f, 1}));
                    signal.heads.emplace_back(&head);
                }
            }
    }

    // Each car circles one block clockwise in the lane along the block, so it keeps the block on
    // its right and never crosses the middle of the road, where the bus drives.
    void build_traffic(Scene& s) {
        constexpr float kLane = 3.5f;
        for (int c = 0; c < 20; ++c) {
            int i = 1 + (c % 8), j = (c / 8) % kRows;
            Vec3 corners[4] = {{road_x(i) + kLane, 0.7f, road_z(j) + kLane},
                               {road_x(i) + kLane, 0.7f, road_z(j + 1) - kLane},
                               {road_x(i + 1) - kLane, 0.7f, road_z(j + 1) - kLane},
                               {road_x(i + 1) - kLane, 0.7f, road_z(j) + kLane}};
            TrafficWaypoint* points[4];
            for (int k = 0; k < 4; ++k) {
                auto& w = s.create("Waypoint");
                w.set_local_position(corners[k]);
                points[k] = &w.add<TrafficWaypoint>();
            }
            for (int k = 0; k < 4; ++k) points[k]->next.push_back(points[(k + 1) % 4]);
            auto& car = s.create("Car");
            car.tag = "AI";
            car.set_local_position(corners[c % 4]);
            car.add<BoxCollider>().set_size({1.8f, 1.4f, 4});
            car.add<RigidBody>().set_kinematic(true);
            car.add<TrafficCar>().target = points[(c % 4 + 1) % 4];
        }
    }

    // Walkers cross town along the pavements, back and forth. Like the game's walkers they are
    // no obstacle a bus runs into: a trigger each, standing on the ground.
    void build_walkers(Scene& s) {
        for (int w = 0; w < 30; ++w) {
            int i = w % kColumns, j = w % (kRows + 1);
            Vec3 from{road_x(i) + 6, 0, road_z(j) + 6};
            Vec3 to{road_x(i + 1) + 6, 0, road_z((j + 1) % (kRows + 1)) + 6};
            auto& o = s.create("Walker");
            o.set_local_position(from);
            auto& body = o.add<CapsuleCollider>();
            body.set_radius(0.3f);
            body.set_height(1.8f);
            body.set_center({0, 0.9f, 0});
            body.set_trigger(true);
            walkers.push_back(&o.add<NavAgent>());
            walks.emplace_back(from, to);
        }
    }

    void send_walkers() {
        for (std::size_t k = 0; k < walkers.size(); ++k) {
            NavAgent& a = *walkers[k];
            if (a.has_path() && !a.arrived()) continue;
            if (a.arrived()) ++walks_done;
            auto [from, to] = walks[k];
            bool found =
                a.set_destination(ground_distance(a.object().position(), to) < 2 ? from : to);
            if (!found) ++paths_missed;
        }
    }

    // On arrival the bus turns round for the other corner, so the run never idles.
    void keep_bus_driving() {
        Vec3 at = pilot->object().position();
        bus_metres += ground_distance(bus_was, at);
        bus_was = at;
        if (pilot->driving()) return;
        if (pilot->arrived()) ++goals_reached;
        bool at_goal = ground_distance(at, goal) < 20;
        pilot->drive_to(at_goal ? start : goal);
    }

    int walkers_with_path() const {
        int n = 0;
        for (auto* a : walkers) n += a->has_path() ? 1 : 0;
        return n;
    }
};

void play_city(benchmark::State& state, bool lights) {
    Engine e(std::make_unique<MemoryPreferenceStore>(), headless_services(AdsMode::None, 4096));
    std::unique_ptr<City> city;
    SceneTable table;
    table[0] = [&city, lights](Scene& s) { city = std::make_unique<City>(s, lights); };
    e.set_scene_table(table);
    e.start(0);
    for (int i = 0; i < 60; ++i) {  // settle, plan the walks, get the bus going
        city->send_walkers();
        city->keep_bus_driving();
        e.frame(kFrame);
    }
    city->bus_metres = 0;
    city->goals_reached = city->walks_done = city->paths_missed = 0;
    for (auto _ : state) {
        city->send_walkers();
        city->keep_bus_driving();
        e.frame(kFrame);
    }
    double game_seconds = static_cast<double>(state.iterations()) * kFrame;
    state.counters["x_real_time"] = benchmark::Counter(game_seconds, benchmark::Counter::kIsRate);
    state.counters["colliders"] =
        static_cast<double>(e.scene().system<PhysicsWorld>().collider_count());
    state.counters["game_s"] = game_seconds;
    state.counters["bus_m"] = city->bus_metres;
    state.counters["goals"] = city->goals_reached;
    state.counters["walks"] = city->walks_done;
    state.counters["paths_missed"] = city->paths_missed;
    state.counters["walkers_path"] = city->walkers_with_path();
}
void BM_HeadlessCityPlay(benchmark::State& state) {
    play_city(state, false);
}
void BM_HeadlessCityPlayWithLights(benchmark::State& state) {
    play_city(state, true);
}
// A fixed 200 game seconds, the same play every run: the bus's first trip across town and the
// start of its way back.
BENCHMARK(BM_HeadlessCityPlay)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(12000);
BENCHMARK(BM_HeadlessCityPlayWithLights)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Iterations(12000);

}  // namespace

BENCHMARK_MAIN();
