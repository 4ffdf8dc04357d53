// What the player sees and hears in the busiest Sandbox stage.
//
// BM_HudFrame: a whole headless frame of the busiest stage with the HUD at work (an HP bar over
// every character, an edge indicator for every enemy, a damage number every 10 frames and a coin
// burst every second), the UI laid out and its draw list built as a window would. BM_BareFrame is
// the same stage with no bars, numbers, coins or indicators and no drawing: the difference is
// the HUD's share.
// `text_renders` counts texts rasterised per frame (0 once nothing changes but the numbers).
//
// BM_MixBusiestMoment: the software mixer over the shipped recipes at the stage's loudest moment:
// the music, a rifle shot every 0.3 s, three explosions, body hits and a scream. One iteration is
// one 10 ms block at 48 kHz; `cpu_percent` is the share of one core that keeps up with real time.

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/MixerEngine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Screen.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/TextCache.h"
#include "engine/ui/UiSystem.h"
#include "game/GameTypes.h"
#include "game/data/LocalFile.h"
#include "game/presentation/GameUI.h"
#include "game/stage/GameManager.h"
#include "game/world/Enemy.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

using namespace engine;

void LoadBusiestStage(bool hud) {
    Resources::setRoot(SNIPER_ASSETS_DIR);
    RegisterGameTypes();
    ui::UiSystem::install();
    ui::UiSystem::instance().setDrawingEnabled(hud);
    Screen::setSize(540, 960);
    World::instance().reset();
    LocalFile* file = LocalFile::Instance();
    file->IsStageSaveDataLoaded = true;
    file->StageSaveData.rankStage = 12;
    file->StageSaveData.sceneStage = 12;
    SceneManager::instance().LoadSceneNow("Sandbox");
    World::instance().RunFrame(1.0 / 60.0);
    GameManager* gm = GameManager::Instance.get();
    if (!gm) return;
    gm->OnFirstTouch();
    for (int i = 0; i < 60; ++i) World::instance().RunFrame(1.0 / 60.0);  // the indicators join one a frame
    if (!hud && gm->UI && gm->UI->offScreenIndicatorManager) gm->UI->offScreenIndicatorManager->Clear();
    if (hud)
        for (const Ref<Actor>& a : gm->actors)
            if (a && a->gameObject()->activeInHierarchy() && a->health > 1) a->CalculateDamage(false, 1);
    gm->SetPaused(true);  // the characters hold still so the stage never ends during the run
}

void RunFrames(benchmark::State& state, bool hud) {
    LoadBusiestStage(hud);
    GameManager* gm = GameManager::Instance.get();
    if (!gm || !gm->UI) {
        state.SkipWithError("the Sandbox has no stage controller or HUD");
        return;
    }
    GameUI* ui = gm->UI.get();
    std::vector<Transform*> targets;
    for (const Ref<Enemy>& e : gm->enemys)
        if (e) targets.push_back(e->transform());
    const uint64_t rendersBefore = ui::TextCache::instance().renderCount();
    int frame = 0;
    for (auto _ : state) {
        if (hud && !targets.empty()) {
            if (frame % 10 == 0)
                ui->ShowDamage(frame % 20 == 0, 30,
                               targets[static_cast<size_t>(frame / 10) % targets.size()]);
            if (frame % 60 == 0) ui->GetCoins(1);
        }
        World::instance().RunFrame(1.0 / 60.0);
        if (hud) benchmark::DoNotOptimize(ui::UiSystem::instance().FrameDrawList());
        ++frame;
    }
    state.counters["text_renders"] =
        benchmark::Counter(static_cast<double>(ui::TextCache::instance().renderCount() - rendersBefore),
                           benchmark::Counter::kAvgIterations);
    state.counters["characters"] = static_cast<double>(gm->actors.size());
    World::instance().reset();
}

void BM_HudFrame(benchmark::State& state) { RunFrames(state, true); }
void BM_BareFrame(benchmark::State& state) { RunFrames(state, false); }
BENCHMARK(BM_HudFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_BareFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

AudioClipPtr Clip(const char* name) {
    std::string error;
    AudioClipPtr c = AudioClip::Find(name, error);
    if (c) c->LoadAudioData();
    return c;
}

void BM_MixBusiestMoment(benchmark::State& state) {
    Resources::setRoot(SNIPER_ASSETS_DIR);
    constexpr int kRate = 48000;
    constexpr size_t kBlock = kRate / 100;
    MixerEngine mixer(kRate);
    AudioMixer levels(mixer);
    levels.SetFloat("BGMEQ", 0.3f);  // in the scope: the music filter works too
    const AudioClipPtr music = Clip("music_stage"), fire = Clip("weapon_halvern_fire"),
                       boom = Clip("explosion_nodelay"), hit = Clip("body_hit"),
                       scream = Clip("male_screams");
    if (!music || !fire || !boom || !hit || !scream) {
        state.SkipWithError("a shipped recipe is missing");
        return;
    }
    auto play = [&](const AudioClipPtr& c, MixerGroup g, bool loop, float pitch = 1.0f) {
        VoiceParams p;
        p.group = g;
        p.loop = loop;
        p.pitch = pitch;
        p.owner = 1;
        mixer.play(c, p);
    };
    play(music, MixerGroup::BGM, true);
    std::vector<float> out(kBlock * MixerEngine::kChannels);
    long block = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        // Every 0.3 s a shot; every second three blasts, two hits and a scream.
        if (block % 30 == 0) play(fire, MixerGroup::SFX, false);
        if (block % 100 == 0) {
            for (float pitch : {1.0f, 0.9f, 1.1f}) play(boom, MixerGroup::SFX, false, pitch);
            play(hit, MixerGroup::SFX, false);
            play(hit, MixerGroup::SFX, false, 1.2f);
            play(scream, MixerGroup::SFX, false);
        }
        mixer.render(out.data(), kBlock);
        benchmark::DoNotOptimize(out.data());
        ++block;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double audio = static_cast<double>(block) * 0.01;
    state.counters["cpu_percent"] = audio > 0 ? 100.0 * seconds / audio : 0.0;
    state.counters["voices"] = static_cast<double>(mixer.voiceCount());
}
BENCHMARK(BM_MixBusiestMoment)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
