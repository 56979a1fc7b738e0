// The window under Mesa's software renderer on a private X server, at 1280x720: the time from
// start to the first frame on screen, and the frame time (median and 99th percentile) of the
// main menu and of a puzzle level. Each frame is a whole step: events, the engine's frame,
// sound, drawing and the buffer swap.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <sstream>
#include <vector>

#include "desktop/desktop_app.h"
#include "desktop/window/xvfb_display.h"
#include "platform/core/engine.h"
#include "platform/temp_dir.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Window {
    TempDir dir;
    std::ostringstream out, err;
    std::unique_ptr<desktop::DesktopApp> app;
    bool open(benchmark::State& state) {
        if (!XvfbDisplay::shared().running()) {
            state.SkipWithError(("no X server: " + XvfbDisplay::shared().problem()).c_str());
            return false;
        }
        desktop::WindowOptions o;
        o.data_dir = dir.path();
        o.fresh = true;
        app = std::make_unique<desktop::DesktopApp>(o, out, err);
        std::string error;
        if (!app->open(error)) {
            state.SkipWithError(error.c_str());
            return false;
        }
        return true;
    }
    void run_until_scene(int index) {
        for (int i = 0;
             i < 900 && !(app->engine().scene().index() == index && !app->engine().pending_scene());
             ++i)
            app->step(1.0 / 30);
    }
};

void report_frames(benchmark::State& state, std::vector<double>& ms) {
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
}

void frames(benchmark::State& state, Window& w) {
    std::vector<double> ms;
    for (auto _ : state) {
        auto t0 = Clock::now();
        w.app->step(1.0 / 60);
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    report_frames(state, ms);
}

void BM_StartToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        Window w;
        auto t0 = Clock::now();
        if (!w.open(state)) return;
        w.app->step(1.0 / 60);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
        state.PauseTiming();
        w.app.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartToFirstFrame)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_MainMenuFrame(benchmark::State& state) {
    Window w;
    if (!w.open(state)) return;
    w.run_until_scene(1);
    for (int i = 0; i < 150; ++i) w.app->step(1.0 / 30);  // past the menu's fade
    frames(state, w);
}
BENCHMARK(BM_MainMenuFrame)->Iterations(600)->Unit(benchmark::kMillisecond);

void BM_PuzzleLevelFrame(benchmark::State& state) {
    Window w;
    if (!w.open(state)) return;
    w.run_until_scene(1);
    w.app->engine().load_scene(4);  // the play scene on the first level
    w.run_until_scene(4);
    for (int i = 0; i < 150; ++i) w.app->step(1.0 / 30);
    frames(state, w);
}
BENCHMARK(BM_PuzzleLevelFrame)->Iterations(600)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
