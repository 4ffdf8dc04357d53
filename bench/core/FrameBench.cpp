// One frame of the World with many live behaviours: the per-behaviour cost of the Update phase.
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <benchmark/benchmark.h>

namespace {

class Ticker : public engine::Behaviour {
public:
    int ticks = 0;
    void Update() override { ++ticks; }
};

void BM_FrameWithBehaviours(benchmark::State& state) {
    engine::World& w = engine::World::instance();
    w.reset();
    const auto n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) engine::GameObject::Create("t")->AddComponent<Ticker>();
    w.RunFrame(1.0 / 60.0);  // Starts
    for (auto _ : state) w.RunFrame(1.0 / 60.0);
    state.counters["ns_per_behaviour"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * n,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    w.reset();
}
BENCHMARK(BM_FrameWithBehaviours)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
