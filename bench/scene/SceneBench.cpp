// Reading a scene file of 2,000 objects into the world, and instantiating a 2,000-object tree.
#include "engine/core/JsonGuard.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Registration.h"
#include "engine/scene/SceneFile.h"

#include <benchmark/benchmark.h>

namespace {

// Sample component with a number, a vector and an object reference. The generated scene leaves out
// aim, which therefore keeps its default.
class Soldier : public engine::Behaviour {
public:
    float health = 100;
    engine::Vector3 aim{0, 0, 0};
    engine::Ref<engine::Transform> target;
};

// Builds the scene text. Ids count up from 1 and each root takes its id before its soldiers, so
// for 2,000 objects the roots are 1, 21, 41 and so on.
std::string MakeScene(int n) {
    // 100 squads of n/100 soldiers; each soldier points at its squad's root.
    engine::Json objects = engine::Json::array();
    int id = 1;
    for (int s = 0; s < 100; ++s) {
        int root = id++;
        engine::Json squad{
            {"id", root}, {"name", "Squad " + std::to_string(s)}, {"children", engine::Json::array()}};
        // Starts at 1 because the root counts as one of the squad: n = 2000 gives 19 soldiers plus
        // a root, 20 objects in each of 100 squads. An n that isn't a multiple of 100 is rounded
        // down.
        for (int i = 1; i < n / 100; ++i)
            squad["children"].push_back(
                {{"id", id++},
                 {"name", "Soldier " + std::to_string(i)},
                 {"transform", {{"position", {i, 0, s}}}},
                 {"components", {{{"type", "Soldier"}, {"health", 50}, {"target", {{"ref", root}}}}}}});
        objects.push_back(std::move(squad));
    }
    return engine::Json{{"objects", objects}}.dump();
}

// Has to run before a scene is read, and the registered name must equal the "type" string
// MakeScene writes.
void Register() {
    engine::RegisterEngineTypes();
    engine::Reflect<Soldier, engine::Behaviour>("Soldier")
        .field("health", &Soldier::health)
        .field("aim", &Soldier::aim)
        .field("target", &Soldier::target);
}

void BM_LoadScene2000(benchmark::State& state) {
    Register();
    std::string text = MakeScene(2000);
    engine::World& w = engine::World::instance();
    for (auto _ : state) {
        // Clearing the previous iteration's objects is inside the timing, along with parsing and
        // adding the roots.
        w.reset();
        auto roots = engine::ReadObjectFile(text, "bench.scene.json");
        for (auto& r : roots) w.addRoot(w.activeScene(), std::move(r));
    }
    w.reset();
}
BENCHMARK(BM_LoadScene2000)->Unit(benchmark::kMillisecond);

void BM_Instantiate2000(benchmark::State& state) {
    Register();
    auto roots = engine::ReadObjectFile(MakeScene(2000), "bench.scene.json");
    // The template stays outside the world, so the reset in each iteration clears the copies but
    // leaves it to be copied again. With this extra parent, each copy has 2,001 objects.
    auto templ = engine::GameObject::CreateDetached("Army");
    for (auto& r : roots) templ->adoptChild(std::move(r));
    engine::World& w = engine::World::instance();
    for (auto _ : state) {
        w.reset();
        benchmark::DoNotOptimize(engine::Instantiate(templ.get()));
    }
    w.reset();
}
BENCHMARK(BM_Instantiate2000)->Unit(benchmark::kMillisecond);

// What the shared size and nesting gate adds to every JSON read, against the parse it guards,
// on the largest shipped scene.
std::string SandboxText() { return engine::Resources::ReadText("scenes/Sandbox", ".scene.json"); }

void BM_JsonGateSandbox(benchmark::State& state) {
    const std::string text = SandboxText();
    for (auto _ : state) benchmark::DoNotOptimize(engine::CheckJsonLimits(text));
    // Both Sandbox benchmarks report bytes per second over the same text, so their rates compare
    // directly.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_JsonGateSandbox)->Unit(benchmark::kMicrosecond);

void BM_JsonParseSandbox(benchmark::State& state) {
    const std::string text = SandboxText();
    // The parsed value is a temporary, so the time includes destroying it.
    for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_JsonParseSandbox)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
