// 1,000 routines that each wait a frame, forever: the scheduler's cost per frame.
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/routine/Routine.h"

#include <benchmark/benchmark.h>

namespace {

// Adds no behaviour; it gives each routine an owner to be started on.
class Host : public engine::Behaviour {};

// Never finishes, and writes through the pointer on each resume, so the counter must outlive the
// routine.
engine::Routine Forever(int* counter) {
    for (;;) {
        ++*counter;
        co_await engine::NextFrame();
    }
}

void BM_RoutinesWaitingAFrame(benchmark::State& state) {
    engine::World& w = engine::World::instance();
    w.reset();
    int counter = 0;
    const auto n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        auto* host = engine::GameObject::Create("h")->AddComponent<Host>();
        host->StartCoroutine(Forever(&counter));
    }
    for (auto _ : state) w.RunFrame(1.0 / 60.0);
    benchmark::DoNotOptimize(counter);
    // Clears the hosts while counter, a local of this function, still exists.
    w.reset();
}
BENCHMARK(BM_RoutinesWaitingAFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
