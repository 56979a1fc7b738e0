// One fixed physics step of a city-sized scene: 2,000 pieces of static scenery in blocks,
// 20 moving bodies (a bus of four parts, cars) on the ground, 30 trigger volumes on the roads.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "city_scenery.h"
#include "platform/core/engine.h"
#include "platform/physics/physics3d.h"
#include "platform/store/memory_preference_store.h"
#include "platform/walker/nav_agent.h"
#include "platform/walker/walk_world.h"

namespace {

using namespace engine;

struct City {
    std::vector<RigidBody*> movers;
    int steps = 0;

    explicit City(Scene& s) {
        bench::build_city_scenery(s);
        // Coins and checkpoints along the roads between the blocks.
        for (int i = 0; i < 30; ++i) {
            auto& t = s.create("Coin");
            t.tag = "Coin";
            t.set_local_position({static_cast<float>(i) * 25 - 375, 1, -20});
            auto& box = t.add<BoxCollider>();
            box.set_size({3, 2, 6});
            box.set_trigger(true);
        }
        // The bus: one body of four parts.
        auto& bus = s.create("Bus");
        bus.set_local_position({-380, 1.6f, -20});
        for (Vec3 part : {Vec3{0, 0, 0}, Vec3{0, 1.2f, 0}, Vec3{0, -0.8f, 3}, Vec3{0, -0.8f, -3}}) {
            auto& p = s.create("BusBody", &bus);
            p.set_local_position(part);
            p.add<BoxCollider>().set_size({2.5f, 1, 9});
        }
        auto& bus_body = bus.add<RigidBody>();
        bus_body.set_mass(8000);
        movers.push_back(&bus_body);
        for (int i = 0; i < 19; ++i) {
            auto& car = s.create("Car");
            car.set_local_position({static_cast<float>(i) * 30 - 360, 1, i % 2 ? -16.0f : -24.0f});
            car.add<BoxCollider>().set_size({1.8f, 1.4f, 4});
            car.add<RigidBody>().set_mass(1200);
            movers.push_back(car.get<RigidBody>());
        }
    }

    // Everyone drives along the road, turning back every 10 seconds.
    void drive() {
        float way = (steps / 500) % 2 ? -1.0f : 1.0f;
        for (RigidBody* m : movers) m->set_velocity({way * 20, m->velocity().y, 0});
        ++steps;
    }
};

void BM_FixedStepOfACity(benchmark::State& state) {
    Engine e(std::make_unique<MemoryPreferenceStore>(), headless_services(AdsMode::None, 4096));
    std::unique_ptr<City> city;
    SceneTable table;
    table[0] = [&city](Scene& s) { city = std::make_unique<City>(s); };
    e.set_scene_table(table);
    e.start(0);
    PhysicsWorld& world = e.scene().system<PhysicsWorld>();
    const float dt = PhysicsWorld::kFixedStep;
    for (int i = 0; i < 100; ++i) {  // settle on the ground and get going
        city->drive();
        world.fixed_sync(dt);
        world.fixed_step(dt);
        world.fixed_events();
    }
    for (auto _ : state) {
        city->drive();
        world.fixed_sync(dt);
        world.fixed_step(dt);
        world.fixed_events();
    }
    state.counters["colliders"] = static_cast<double>(world.collider_count());
}
BENCHMARK(BM_FixedStepOfACity)->Unit(benchmark::kMicrosecond);

// Only the look for moved scenery and the kinematic poses, in a city where nothing moves.
void BM_SyncOfAStillCity(benchmark::State& state) {
    Engine e(std::make_unique<MemoryPreferenceStore>(), headless_services(AdsMode::None, 4096));
    SceneTable table;
    table[0] = [](Scene& s) { bench::build_city_scenery(s); };
    e.set_scene_table(table);
    e.start(0);
    PhysicsWorld& world = e.scene().system<PhysicsWorld>();
    const float dt = PhysicsWorld::kFixedStep;
    world.fixed_sync(dt);
    world.fixed_step(dt);
    for (auto _ : state) world.fixed_sync(dt);
    state.counters["colliders"] = static_cast<double>(world.collider_count());
}
BENCHMARK(BM_SyncOfAStillCity)->Unit(benchmark::kMicrosecond);

// Leaving a level: the city's scene torn down, every piece of scenery let go of by the physics
// while the world still stands.
void BM_TearDownOfACity(benchmark::State& state) {
    std::size_t colliders = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto e = std::make_unique<Engine>(std::make_unique<MemoryPreferenceStore>(),
                                          headless_services(AdsMode::None, 4096));
        SceneTable table;
        table[0] = [](Scene& s) { bench::build_city_scenery(s); };
        e->set_scene_table(table);
        e->start(0);
        e->frame(1.0 / 60);
        colliders = e->scene().system<PhysicsWorld>().collider_count();
        state.ResumeTiming();
        e.reset();
    }
    state.counters["colliders"] = static_cast<double>(colliders);
}
BENCHMARK(BM_TearDownOfACity)->Unit(benchmark::kMillisecond);

// The looks traffic makes each step: 20 cars in the lanes beside the blocks, each looking 25 m
// ahead from its bumper and probing the box in front of it for bodies, among 30 walkers.
void BM_TrafficLooksInACity(benchmark::State& state) {
    Engine e(std::make_unique<MemoryPreferenceStore>(), headless_services(AdsMode::None, 4096));
    std::vector<SceneObject*> cars;
    SceneTable table;
    table[0] = [&cars](Scene& s) {
        bench::build_city_scenery(s);
        for (int c = 0; c < 20; ++c) {
            auto& car = s.create("Car");
            car.set_local_position({static_cast<float>(c % 8) * 80 - 330.5f, 0.7f,
                                    static_cast<float>(c / 8) * 80 - 200});
            car.add<BoxCollider>().set_size({1.8f, 1.4f, 4});
            car.add<RigidBody>().set_kinematic(true);
            cars.push_back(&car);
        }
        for (int w = 0; w < 30; ++w) {
            auto& walker = s.create("Walker");
            walker.set_local_position(
                {static_cast<float>(w % 10) * 80 - 408, 0, static_cast<float>(w % 6) * 80 - 219});
            auto& body = walker.add<CapsuleCollider>();
            body.set_radius(0.3f);
            body.set_height(1.8f);
            body.set_trigger(true);
        }
    };
    e.set_scene_table(table);
    e.start(0);
    e.frame(1.0 / 60);
    const WalkWorld world = WalkWorld::of(e.scene());
    int hits = 0;
    for (auto _ : state) {
        for (SceneObject* car : cars) {
            const RigidBody& body = *car->get<RigidBody>();
            const Vec3 eye = car->position() + Vec3{0, 0.8f, 2.35f};
            hits += world.first_hit(eye, eye + Vec3{0, 0, 25}, *car, body) >= 0 ? 1 : 0;
            hits += static_cast<int>(world
                                         .bodies_in_box(car->position() + Vec3{0, 0, 6},
                                                        {13.5f, 0.6f, 6}, Quat::identity(), body)
                                         .size());
        }
    }
    benchmark::DoNotOptimize(hits);
    state.counters["cars"] = static_cast<double>(cars.size());
}
BENCHMARK(BM_TrafficLooksInACity)->Unit(benchmark::kMicrosecond);

// Walkers' path searches across the city: from a pavement corner of one block to the far corner
// of the block diagonally beyond it, both ways, on the grid built once from the scenery.
void BM_WalkerPathsAcrossTown(benchmark::State& state) {
    Engine e(std::make_unique<MemoryPreferenceStore>(), headless_services(AdsMode::None, 4096));
    SceneTable table;
    table[0] = [](Scene& s) { bench::build_city_scenery(s); };
    e.set_scene_table(table);
    e.start(0);
    NavSurface& nav = e.scene().system<NavSurface>();
    std::vector<std::pair<Vec3, Vec3>> walks;
    for (int w = 0; w < 30; ++w) {
        int i = w % bench::kCityColumns, j = w % (bench::kCityRows + 1);
        auto corner = [](int x, int z) {
            return Vec3{static_cast<float>(x) * 80 - 408, 0, static_cast<float>(z) * 80 - 219};
        };
        walks.emplace_back(corner(i, j), corner(i + 1, (j + 1) % (bench::kCityRows + 1)));
    }
    nav.grid(0.3f);
    std::size_t corners = 0;
    for (auto _ : state)
        for (auto [from, to] : walks) {
            corners += nav.find_path(from, to, 0.3f).size();
            corners += nav.find_path(to, from, 0.3f).size();
        }
    state.counters["paths"] = static_cast<double>(2 * walks.size());
    state.counters["corners"] =
        benchmark::Counter(static_cast<double>(corners), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_WalkerPathsAcrossTown)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
