// Headless autoplay of every level of the bus game: each career and parking level started as the
// menu starts it (mode flag, stored level and bus), played by the autoplayer to its result panel.
// Reported: game seconds played, wall seconds, how many times faster than real time, levels won,
// the process's peak memory, and the red lights it waited at and ran (none).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <memory>

#include "content/autoplay.h"
#include "content/scene_table.h"
#include "missions/GameManager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/store/memory_preference_store.h"
#include "shell/MainMeny.h"
#include "shell/pref_keys.h"

namespace {

constexpr double kFrame = 1.0 / 60;
constexpr double kLimit = 900;  // game seconds a level may take before it counts as unfinished
constexpr int kCareerLevels = 20, kParkingLevels = 15;

struct Outcome {
    double game_seconds = 0;
    bool finished = false;
    bool won = false;
    int red_lights_run = 0;  // by the autoplayer, which should run none
    int light_waits = 0;     // times it stood at a red
};

// One level from its start to its result panel.
Outcome play(bool parking, int level, int bus) {
    engine::Engine e(std::make_unique<engine::MemoryPreferenceStore>(),
                     engine::headless_services(engine::AdsMode::None, 4096));
    content::install(e);
    e.prefs().set_int(parking ? keys::PLevel : keys::Level, level);
    e.prefs().set_int(keys::Truck, bus);
    e.prefs().set_int(keys::Onceinlife, 1);  // no bus gift: each level keeps the bus it is given
    MainMeny::Parking = parking;
    MainMeny::career = !parking;
    e.start(2);
    content::AutoPlayer player(e);
    Outcome out;
    const double start = e.clock().unscaled_time;
    for (;;) {
        auto state = player.step();
        if (state == content::AutoPlayer::State::Finished) {
            out.finished = true;
            auto* gm = GameManager::Instance.get();
            out.won = gm && gm->levelWinPanel && gm->levelWinPanel->active_in_hierarchy();
            out.red_lights_run = gm ? gm->redLightsRun : 0;
            break;
        }
        if (e.clock().unscaled_time - start > kLimit) break;
        e.frame(kFrame);
    }
    out.game_seconds = e.clock().unscaled_time - start;
    for (const auto& line : e.log().lines())
        out.light_waits += line == "autopilot: waiting at a red light";
    return out;
}

double peak_memory_mb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

void BM_AutoplayEveryLevel(benchmark::State& state) {
    double game = 0, wall = 0;
    int won = 0, finished = 0, red_runs = 0, waits = 0;
    for (auto _ : state) {
        game = wall = 0;
        won = finished = red_runs = waits = 0;
        for (int parking = 0; parking < 2; ++parking) {
            const int count = parking ? kParkingLevels : kCareerLevels;
            for (int level = 0; level < count; ++level) {
                auto t0 = std::chrono::steady_clock::now();
                Outcome o = play(parking == 1, level, 0);
                wall +=
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
                game += o.game_seconds;
                finished += o.finished;
                won += o.won;
                red_runs += o.red_lights_run;
                waits += o.light_waits;
            }
        }
    }
    state.counters["game_s"] = game;
    state.counters["wall_s"] = wall;
    state.counters["x_real_time"] = wall > 0 ? game / wall : 0;
    state.counters["levels_won"] = won;
    state.counters["levels_finished"] = finished;
    state.counters["peak_MB"] = peak_memory_mb();
    state.counters["red_lights_run"] = red_runs;
    state.counters["light_waits"] = waits;
}

}  // namespace

BENCHMARK(BM_AutoplayEveryLevel)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

BENCHMARK_MAIN();
