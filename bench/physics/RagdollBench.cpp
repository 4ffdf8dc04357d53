// A physics step while 20 ragdolls of the shipped humanoid rig collapse onto a ground, as after an
// explosion in a crowded stage.

#include "engine/anim/Ragdoll.h"
#include "engine/anim/Rig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/core/Resources.h"

#include <benchmark/benchmark.h>

#include <cstddef>

namespace {

using namespace engine;

constexpr int kRagdolls = 20;

// A fresh world with the ragdolls standing in a 5 x 4 grid, released, and one frame run so their
// joints exist. Gives the number of bodies.
size_t DropRagdolls() {
    World::instance().reset();
    Time::reset();
    PhysicsWorld::install();
    GameObject* ground = GameObject::Create("ground");
    ground->transform()->setPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->setSize({40, 1, 40});
    auto rig = Rig::Load("humanoid");
    size_t bodies = 0;
    for (int i = 0; i < kRagdolls; ++i) {
        GameObject* model = GameObject::Create("model");
        model->transform()->setPosition(
            {static_cast<float>(i % 5) * 2.0f - 4.0f, 0.1f, static_cast<float>(i / 5) * 2.0f});
        model->transform()->setEulerAngles({0, static_cast<float>(i * 37 % 360), 0});
        rig->Build(model->transform());
        auto* ragdoll = model->AddComponent<Ragdoll>();
        ragdoll->SetActive(true);
        bodies += ragdoll->rigidbodys.size();
    }
    World::instance().RunFrame(0.02);
    return bodies;
}

void BM_StepFallingRagdolls(benchmark::State& state) {
    Resources::setRoot(SNIPER_ASSETS_DIR);
    size_t bodies = DropRagdolls();
    int steps = 0;
    for (auto _ : state) {
        PhysicsWorld::instance().step(0.02f);
        // Stand them up again every 3 s of simulated time: the bench measures falling, not lying.
        if (++steps % 150 == 0) {
            state.PauseTiming();
            DropRagdolls();
            state.ResumeTiming();
        }
    }
    state.counters["ragdolls"] = kRagdolls;
    state.counters["bodies"] = static_cast<double>(bodies);
    World::instance().reset();
}
BENCHMARK(BM_StepFallingRagdolls)->Unit(benchmark::kMillisecond);

}  // namespace
