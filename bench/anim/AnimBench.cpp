// Animators stepping walking humanoids of the shipped rig and controller, with a cross-fade into
// the attack or the hit blend tree every so often, as a stage full of enemies does.

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Rig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/core/Resources.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace engine;

void BM_AnimateHumanoids(benchmark::State& state) {
    World::instance().reset();
    Resources::setRoot(SNIPER_ASSETS_DIR);
    auto rig = Rig::Load("humanoid");
    std::vector<Animator*> animators;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        GameObject* model = GameObject::Create("model");
        model->transform()->setPosition({static_cast<float>(i % 20), 0, static_cast<float>(i / 20)});
        rig->Build(model->transform());
        auto* a = model->AddComponent<Animator>();
        a->setControllerName("Human");
        a->SetFloat("animSpeed", 1.0f + 0.01f * static_cast<float>(i % 7));
        a->Play("Walking", 0, static_cast<float>(i % 10) / 10.0f);
        animators.push_back(a);
    }
    auto& system = AnimationSystem::instance();
    system.update(0);
    int frame = 0;
    for (auto _ : state) {
        // Each frame a few characters start a cross-fade, so fades are always running.
        for (int k = frame % 30; k < count; k += 30) {
            Animator* a = animators[static_cast<size_t>(k)];
            switch ((frame / 30 + k) % 3) {
                case 0: a->CrossFade("Attack", 0.1f, 0, 0); break;
                case 1:
                    a->SetFloat("HitDir", static_cast<float>((k * 37) % 360 - 180));
                    a->CrossFade("Hit Blend Tree", 0.05f, 0, 0);
                    break;
                default: a->CrossFade("Walking", 0.25f, 0, 0); break;
            }
        }
        system.update(1.0f / 60.0f);
        ++frame;
    }
    state.counters["characters"] = static_cast<double>(count);
    World::instance().reset();
}
BENCHMARK(BM_AnimateHumanoids)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
