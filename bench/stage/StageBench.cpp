// The busiest Sandbox stage, headless: game logic, physics and animation per frame, then the same
// stage with 200 walking enemies to show how the cost grows.

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/core/Resources.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneManager.h"
#include "game/GameTypes.h"
#include "game/data/LocalFile.h"
#include "game/stage/GameManager.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace engine;

void Install() {
    Resources::setRoot(SNIPER_ASSETS_DIR);
    RegisterGameTypes();
}

// Loads the Sandbox with its busiest stage (table row 12: every enemy kind, every task, drones,
// explosives, boxes and a castle), `extra` more green zombies walking to the boxes, and plays
// up to the first touch.
void LoadBusiestStage(int extra) {
    World::instance().reset();
    LocalFile* file = LocalFile::Instance();
    file->IsStageSaveDataLoaded = true;
    file->StageSaveData.rankStage = 12;
    file->StageSaveData.sceneStage = 12;
    SceneManager::instance().LoadSceneNow("Sandbox");
    GameObject* stage = GameObject::Find("Stages/Sandbox_Battle");
    GameObject* zombie = stage ? GameObject::Find("Stages/Sandbox_Battle/Zombie Green") : nullptr;
    if (!zombie) return;
    for (int i = 0; i < extra; ++i) {
        GameObject* copy = Instantiate(zombie, stage->transform());
        copy->transform()->setPosition(
            {-10.0f + static_cast<float>(i % 20), 0.0f, 24.0f + static_cast<float>(i / 20) * 2.0f});
    }
    World::instance().RunFrame(1.0 / 60.0);
    if (GameManager* gm = GameManager::Instance.get()) gm->OnFirstTouch();
    for (int i = 0; i < 10; ++i) World::instance().RunFrame(1.0 / 60.0);
}

void BM_SandboxStageFrame(benchmark::State& state) {
    Install();
    const auto extra = static_cast<int>(state.range(0));
    LoadBusiestStage(extra);
    GameManager* gm = GameManager::Instance.get();
    if (!gm || !GameObject::Find("Stages/Sandbox_Battle/Zombie Green")) {
        state.SkipWithError("the Sandbox has no stage controller or no busiest stage");
        return;
    }
    for (auto _ : state) World::instance().RunFrame(1.0 / 60.0);
    state.counters["actors"] = static_cast<double>(gm->actors.size());
    state.counters["finished"] = gm->IsGameFinished ? 1 : 0;
    World::instance().reset();
}
BENCHMARK(BM_SandboxStageFrame)->Arg(0)->Arg(50)->Arg(200)->Arg(500)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
