// One engine frame over a busy scene: every object updates and keeps a delayed call pending.
#include <benchmark/benchmark.h>

#include "platform/core/engine.h"
#include "platform/store/memory_preference_store.h"

namespace {

class Busy : public engine::Component {
  public:
    void start() override { Rearm(); }
    void update() override {
        object().set_local_position(object().local_position() + engine::Vec3{0.001f, 0, 0});
    }
    // Always one call in flight, far enough ahead never to fall due during the run.
    void Rearm() { invoke(&Busy::Rearm, 1e6); }
};

void BM_FrameOfBusyObjects(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::Engine e(std::make_unique<engine::MemoryPreferenceStore>(),
                     engine::headless_services(engine::AdsMode::None, 4096));
    engine::SceneTable table;
    table[0] = [count](engine::Scene& s) {
        for (int i = 0; i < count; ++i) s.create("busy").add<Busy>();
    };
    e.set_scene_table(table);
    e.start(0);
    e.frame(1.0 / 60);  // starts everything
    for (auto _ : state) e.frame(1.0 / 60);
    state.counters["pending_calls"] = static_cast<double>(e.scheduler().pending_calls());
}
BENCHMARK(BM_FrameOfBusyObjects)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
