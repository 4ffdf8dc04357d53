// Start-up and the inventory, headless.
//   BM_StartUpToFirstStageFrame: from loading the Loading scene in a fresh process (every cache
//     cold: catalogue, tables, sprites, prefabs) to the first frame of the stage scene it opens,
//     with no configuration host (the network down), one iteration.
//   BM_OpenInventory: opening the inventory over the whole catalogue, each of its three tabs
//     built once.

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Prefabs.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UiRegistration.h"
#include "game/GameTypes.h"
#include "game/data/LocalFile.h"
#include "game/data/TableManager.h"
#include "game/presentation/GameUI.h"
#include "game/screens/InventoryUI.h"
#include "game/stage/GameManager.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

namespace {

using namespace engine;

std::filesystem::path FreshDataDir(const char* what) {
    const auto dir =
        std::filesystem::temp_directory_path() / (std::string(what) + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    (void)Platform::usePersistentDataPath(dir);
    return dir;
}

void BM_StartUpToFirstStageFrame(benchmark::State& state) {
    const auto dir = FreshDataDir("sniper-startup-");
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        Resources::setRoot(SNIPER_ASSETS_DIR);
        RegisterGameTypes();
        ui::RegisterUiTypes();
        SceneManager::install();
        SceneManager::instance().LoadSceneNow("Loading");
        int frames = 0;
        // The stage is interactive once its controller has started and shows the intro.
        while (
            !(GameManager::Instance && GameManager::Instance->UI && GameManager::Instance->UI->introShown) &&
            frames < 600) {
            World::instance().RunFrame(1.0 / 60.0);
            ++frames;
        }
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        state.counters["frames"] = frames;
        if (!GameManager::Instance) state.SkipWithError("the stage never started");
    }
    World::instance().reset();
    std::filesystem::remove_all(dir);
}
// One cold start per process: later iterations would find every cache warm.
BENCHMARK(BM_StartUpToFirstStageFrame)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_OpenInventory(benchmark::State& state) {
    const auto dir = FreshDataDir("sniper-inventory-");
    Resources::setRoot(SNIPER_ASSETS_DIR);
    RegisterGameTypes();
    ui::RegisterUiTypes();
    World::instance().reset();
    LocalFile::Instance()->Initialized();
    TableManager::Instance()->Initialized();
    InventoryUI* inv = Instantiate(Prefabs::Get("screens/inventory"))->GetComponent<InventoryUI>();
    for (auto _ : state) {
        inv->Open();
        inv->OnClickTab("WEAPON");
        inv->OnClickTab("DANCE");
        state.PauseTiming();
        inv->gameObject()->SetActive(false);
        World::instance().RunFrame(1.0 / 60.0);  // the old tiles go
        state.ResumeTiming();
    }
    World::instance().reset();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_OpenInventory)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
