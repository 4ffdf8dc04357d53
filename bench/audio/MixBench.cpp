// The software mixer under a busy stage: N voices at once, half effects and half music, at
// different pitches (so every voice resamples), with the music filter on. One iteration mixes one
// 10 ms block at 48 kHz, the size the device asks for at a time; `us_per_block` is the time of one
// block and `cpu_percent` the share of one core that keeps up with real time.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/MixerEngine.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

namespace {

constexpr int kRate = 48000;
constexpr size_t kBlockFrames = kRate / 100;  // 10 ms

engine::AudioClipPtr TestClip() {
    // Two seconds of a tone with noise on top: long enough that no voice ends during a run.
    std::vector<float> samples(static_cast<size_t>(kRate) * 2);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] =
            0.5f * std::sin(static_cast<float>(i) * 0.05f) + 0.1f * std::sin(static_cast<float>(i) * 1.7f);
    return engine::AudioClip::FromSamples("bench", std::move(samples), kRate, 1);
}

void BM_MixVoices(benchmark::State& state) {
    engine::MixerEngine mixer(kRate);
    engine::AudioMixer levels(mixer);
    levels.SetFloat("SFX", -6.0f);
    levels.SetFloat("BGM", -10.0f);
    levels.SetFloat("BGMEQ", 0.3f);
    const auto clip = TestClip();
    const auto voices = static_cast<int>(state.range(0));
    for (int i = 0; i < voices; ++i) {
        engine::VoiceParams p;
        p.loop = true;
        p.pitch = 0.75f + 0.5f * static_cast<float>(i) / static_cast<float>(voices);
        p.volume = 0.5f;
        p.group = i % 2 ? engine::MixerGroup::BGM : engine::MixerGroup::SFX;
        p.owner = static_cast<uint64_t>(i + 1);
        mixer.play(clip, p);
    }
    std::vector<float> out(kBlockFrames * engine::MixerEngine::kChannels);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        mixer.render(out.data(), kBlockFrames);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    const double us =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    if (mixer.voiceCount() != static_cast<size_t>(voices)) state.SkipWithError("a voice ended");
    const double perBlock = state.iterations() > 0 ? us / static_cast<double>(state.iterations()) : 0.0;
    state.counters["us_per_block"] = perBlock;
    // Seconds of CPU per second of sound, as a percentage: block time over 10 ms.
    state.counters["cpu_percent"] = perBlock / 10000.0 * 100.0;
}
BENCHMARK(BM_MixVoices)->Arg(1)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
