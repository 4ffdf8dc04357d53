// Cost of one update of the tween system with many transforms moving.
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tween/Shake.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenSystem.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

// Counts heap allocations, so the steady-state benchmarks can report that there are none.
static std::atomic<long> g_allocations{0};

// Out of line, or GCC pairs the inlined malloc with the delete below and warns of a mismatch.
__attribute__((noinline)) void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
__attribute__((noinline)) void operator delete(void* p) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace engine {
namespace {

void reportAllocations(benchmark::State& state, long before) {
    state.counters["allocs/iter"] = benchmark::Counter(static_cast<double>(g_allocations.load() - before) /
                                                       static_cast<double>(state.iterations()));
}

std::vector<Transform*> makeTransforms(int n) {
    std::vector<Transform*> out;
    out.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) out.push_back(GameObject::Create("Mover")->transform());
    return out;
}

// Endless yo-yo moves, so every iteration measures the same steady state.
void BM_UpdateMoves(benchmark::State& state) {
    TweenSystem::install();
    World::instance().reset();
    auto transforms = makeTransforms(static_cast<int>(state.range(0)));
    for (size_t i = 0; i < transforms.size(); ++i)
        DOMove(transforms[i], {static_cast<float>(i), 1, 2}, 1.0f).SetLoops(kInfiniteLoops, LoopType::Yoyo);
    TweenSystem& tweens = TweenSystem::instance();
    tweens.update(UpdateType::Normal, 1.0 / 60, 1.0 / 60);  // starts them
    long before = g_allocations.load();
    for (auto _ : state) tweens.update(UpdateType::Normal, 1.0 / 60, 1.0 / 60);
    reportAllocations(state, before);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    World::instance().reset();
}
BENCHMARK(BM_UpdateMoves)->Arg(1000);

void BM_UpdateShakes(benchmark::State& state) {
    TweenSystem::install();
    World::instance().reset();
    auto transforms = makeTransforms(static_cast<int>(state.range(0)));
    for (Transform* t : transforms) DOShakePosition(t, 1.0f, 0.5f, 20).SetLoops(kInfiniteLoops);
    TweenSystem& tweens = TweenSystem::instance();
    long before = g_allocations.load();
    for (auto _ : state) {
        tweens.update(UpdateType::Normal, 1.0 / 60, 1.0 / 60);
        tweens.liftOffsets();
    }
    reportAllocations(state, before);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    World::instance().reset();
}
BENCHMARK(BM_UpdateShakes)->Arg(1000);

// Creating and finishing short tweens: the pool must recycle, not allocate records.
void BM_CreateAndFinish(benchmark::State& state) {
    TweenSystem::install();
    World::instance().reset();
    auto transforms = makeTransforms(100);
    TweenSystem& tweens = TweenSystem::instance();
    for (auto _ : state) {
        for (Transform* t : transforms) DOMove(t, {1, 1, 1}, 0.01f);
        tweens.update(UpdateType::Normal, 0.02, 0.02);
    }
    state.SetItemsProcessed(state.iterations() * 100);
    state.counters["pool"] = static_cast<double>(tweens.poolSize());
    World::instance().reset();
}
BENCHMARK(BM_CreateAndFinish);

}  // namespace
}  // namespace engine

BENCHMARK_MAIN();
