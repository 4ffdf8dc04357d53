// The shot and the controls on the Sandbox's first stage, headless: one shot's hit test through a
// line of 30 characters, and the controls' own per-frame work (views, followers, aim, recoil and
// bolt offsets, target tracking) with the scope raised.

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Screen.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Prefabs.h"
#include "engine/scene/SceneManager.h"
#include "game/GameTypes.h"
#include "game/controls/GameControlFov.h"
#include "game/controls/GameControlRotate.h"
#include "game/controls/GameControlShot.h"
#include "game/controls/GameControlView.h"
#include "game/controls/GameControlZoom.h"
#include "game/controls/GameController.h"
#include "game/data/LocalFile.h"
#include "game/stage/GameManager.h"
#include "game/world/Actor.h"
#include "game/world/TargetProgress.h"

#include <benchmark/benchmark.h>

namespace {

using namespace engine;

GameController* LoadFirstStage() {
    Resources::setRoot(SNIPER_ASSETS_DIR);
    RegisterGameTypes();
    World::instance().reset();
    LocalFile* file = LocalFile::Instance();
    file->IsStageSaveDataLoaded = true;
    file->StageSaveData.rankStage = 1;
    file->StageSaveData.sceneStage = 1;
    SceneManager::instance().LoadSceneNow("Sandbox");
    World::instance().RunFrame(1.0 / 60.0);
    GameManager* gm = GameManager::Instance.get();
    if (!gm) return nullptr;
    gm->OnFirstTouch();
    for (int i = 0; i < 30; ++i) World::instance().RunFrame(1.0 / 60.0);
    return gm->gameController.get();
}

// A line of 30 zombies straight down the shot, 1 unit apart, that never die.
std::vector<Actor*> Crowd() {
    std::vector<Actor*> crowd;
    for (int i = 0; i < 30; ++i) {
        GameObject* z = Instantiate(Prefabs::Get("characters/zombie_green"));
        z->transform()->setPosition({0.0f, 0.0f, 6.0f + static_cast<float>(i)});
        if (Actor* a = z->GetComponent<Actor>()) crowd.push_back(a);
    }
    World::instance().RunFrame(1.0 / 60.0);
    return crowd;
}

// The cast and the records: what the hit test costs before the damage pass.
void BM_ShotHitTestThrough30Characters(benchmark::State& state) {
    GameController* gc = LoadFirstStage();
    GameControlShot* shot = gc ? gc->GetComponent<GameControlShot>() : nullptr;
    if (!shot) {
        state.SkipWithError("the Sandbox has no player rig");
        return;
    }
    const std::vector<Actor*> crowd = Crowd();
    shot->ray = Ray({0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
    std::vector<RaycastHit> hits;
    for (auto _ : state) {
        benchmark::DoNotOptimize(shot->CastAndRecord(hits));
    }
    state.counters["hits"] = static_cast<double>(hits.size());
    state.counters["records"] = static_cast<double>(shot->hitList.size());
}
BENCHMARK(BM_ShotHitTestThrough30Characters)->Unit(benchmark::kMicrosecond);

// The physics cast alone, for comparison: what the scan and the records add on top of it.
void BM_RaycastAllThrough30Characters(benchmark::State& state) {
    if (!LoadFirstStage()) {
        state.SkipWithError("the Sandbox has no player rig");
        return;
    }
    const std::vector<Actor*> crowd = Crowd();
    const Ray ray({0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
    size_t n = 0;
    for (auto _ : state) {
        n = Physics::RaycastAll(ray, Physics::kInfinity).size();
        benchmark::DoNotOptimize(n);
    }
    state.counters["hits"] = static_cast<double>(n);
}
BENCHMARK(BM_RaycastAllThrough30Characters)->Unit(benchmark::kMicrosecond);

// The whole hit test with its damage pass, last-shot check and 30 reactions; a frame runs
// between shots (untimed) so the reactions' routines move on as in play.
void BM_ShotWithOutcomeThrough30Characters(benchmark::State& state) {
    GameController* gc = LoadFirstStage();
    GameControlShot* shot = gc ? gc->GetComponent<GameControlShot>() : nullptr;
    if (!shot) {
        state.SkipWithError("the Sandbox has no player rig");
        return;
    }
    const std::vector<Actor*> crowd = Crowd();
    for (auto _ : state) {
        state.PauseTiming();
        for (Actor* a : crowd) a->health = 1000000000;
        World::instance().RunFrame(1.0 / 60.0);
        shot->ray = Ray({0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
        state.ResumeTiming();
        shot->HitTest();
    }
    state.counters["records"] = static_cast<double>(shot->hitList.size());
}
BENCHMARK(BM_ShotWithOutcomeThrough30Characters)->Unit(benchmark::kMicrosecond)->Iterations(300);

void BM_ControlsFrame(benchmark::State& state) {
    GameController* gc = LoadFirstStage();
    if (!gc) {
        state.SkipWithError("the Sandbox has no player rig");
        return;
    }
    gc->OnAimButtonDown();  // the scope raised: the zoom view and target tracking run
    World::instance().RunFrame(1.0 / 60.0);
    auto* shot = gc->GetComponent<GameControlShot>();
    auto* zoom = gc->GetComponent<GameControlZoom>();
    auto* view = gc->GetComponent<GameControlViewImpl>();
    auto* fov = gc->GetComponent<GameControlFov>();
    auto* rotate = gc->GetComponent<GameControlRotate>();
    TargetProgress* tp = gc->targetProgress ? gc->targetProgress->GetComponent<TargetProgress>() : nullptr;
    for (auto _ : state) {
        shot->Update();
        zoom->Update();
        view->Update();
        fov->CheckPinchIncreaseEnd();
        rotate->Update();
        if (tp) tp->Update();
        gc->UpdateMainCamera();
    }
    state.counters["targets"] = tp ? static_cast<double>(tp->colliderList.size()) : 0.0;
}
BENCHMARK(BM_ControlsFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
