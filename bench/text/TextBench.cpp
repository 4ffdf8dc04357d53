// Cost of a text whose string is set every frame: unchanged (the cache answers) against a new
// string each frame (a full rasterise), and of shaping an Arabic line.
#include "engine/text/ArabicShaper.h"
#include "engine/ui/TextCache.h"

#include <benchmark/benchmark.h>

#include <string>

namespace engine {
namespace {

// Size and wrap width are the same for each key, so within a benchmark only the text decides
// whether the cache already holds an entry.
ui::TextKey Key(std::string text) {
    ui::TextKey k;
    k.text = std::move(text);
    k.pixelSize = 40;
    k.wrapWidth = 600;
    return k;
}

void BM_TextSameStringEveryFrame(benchmark::State& state) {
    auto& cache = ui::TextCache::instance();
    cache.clear();
    ui::TextKey k = Key("SCORE 12,345");
    // Asked for once before the counter is read, so a render caused by this call is not counted in
    // renders_in_loop.
    cache.Get(k);
    uint64_t renders = cache.renderCount();
    for (auto _ : state) benchmark::DoNotOptimize(cache.Get(k).get());
    state.counters["renders_in_loop"] = static_cast<double>(cache.renderCount() - renders);
}
BENCHMARK(BM_TextSameStringEveryFrame)->Unit(benchmark::kMicrosecond);

void BM_TextNewStringEveryFrame(benchmark::State& state) {
    auto& cache = ui::TextCache::instance();
    // The numbering starts again at 1 on each call of this function, so strings left by an earlier
    // run would otherwise be found in the cache.
    cache.clear();
    int n = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(cache.Get(Key("SCORE " + std::to_string(++n))).get());
        // Inside the timed loop, so the cost of trimming is part of the frame.
        cache.Trim();
    }
}
BENCHMARK(BM_TextNewStringEveryFrame)->Unit(benchmark::kMicrosecond);

void BM_TextHangulNewStringEveryFrame(benchmark::State& state) {
    auto& cache = ui::TextCache::instance();
    cache.clear();
    int n = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(cache.Get(Key("\uC810\uC218 " + std::to_string(++n))).get());
        cache.Trim();
    }
}
BENCHMARK(BM_TextHangulNewStringEveryFrame)->Unit(benchmark::kMicrosecond);

void BM_ArabicShapeLine(benchmark::State& state) {
    const std::string line =
        "\u0627\u0644\u0645\u0631\u062D\u0644\u0629 12 \u0645\u0643\u062A\u0645\u0644\u0629";
    // The string is built once outside the loop, so only the shaping is timed: two Arabic words
    // with a number between them.
    for (auto _ : state) benchmark::DoNotOptimize(ArabicShaper::Shape(line));
}
BENCHMARK(BM_ArabicShapeLine)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace engine

BENCHMARK_MAIN();
