// Query and step costs of the physics world. Queries include the transform sync they do first.

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

using namespace engine;

void FreshWorld() {
    World::instance().reset();
    Time::reset();
    PhysicsWorld::install();
}

// n unit boxes and spheres scattered over a 100 x 100 m field, in a fixed pattern.
std::vector<Transform*> Field(int n) {
    std::vector<Transform*> props;
    int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
    float spacing = 100.0f / static_cast<float>(side);
    for (int i = 0; i < n; ++i) {
        GameObject* g = GameObject::Create("prop");
        float x = (static_cast<float>(i % side) + 0.5f) * spacing - 50.0f;
        float z = (static_cast<float>(i / side) + 0.5f) * spacing;
        g->transform()->setPosition({x, static_cast<float>(i % 3), z});
        if (i % 2)
            g->AddComponent<BoxCollider>();
        else
            g->AddComponent<SphereCollider>();
        props.push_back(g->transform());
    }
    PhysicsWorld::instance().step(0.02f);  // as in play: the broadphase settles during steps
    return props;
}

// A shot from the camera across the field; the direction turns a little every query.
Vector3 ShotDirection(int64_t i) {
    float a = static_cast<float>(i % 64) * 0.01f - 0.32f;
    return {std::sin(a), 0.0f, std::cos(a)};
}

void BM_Raycast(benchmark::State& state) {
    FreshWorld();
    Field(static_cast<int>(state.range(0)));
    int64_t i = 0, hits = 0;
    for (auto _ : state) {
        RaycastHit hit;
        hits += Physics::Raycast({0, 1, 0}, ShotDirection(i++), hit) ? 1 : 0;
    }
    benchmark::DoNotOptimize(hits);
    state.counters["hit_rate"] = static_cast<double>(hits) / static_cast<double>(i);
    FreshWorld();
}
BENCHMARK(BM_Raycast)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_RaycastAll(benchmark::State& state) {
    FreshWorld();
    Field(static_cast<int>(state.range(0)));
    int64_t i = 0;
    size_t hits = 0;
    for (auto _ : state) hits += Physics::RaycastAll({0, 1, 0}, ShotDirection(i++)).size();
    state.counters["hits_per_ray"] = static_cast<double>(hits) / static_cast<double>(i);
    FreshWorld();
}
BENCHMARK(BM_RaycastAll)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_SphereCastAll(benchmark::State& state) {
    FreshWorld();
    Field(static_cast<int>(state.range(0)));
    int64_t i = 0;
    size_t hits = 0;
    for (auto _ : state) hits += Physics::SphereCastAll({0, 1, 0}, 0.5f, ShotDirection(i++)).size();
    state.counters["hits_per_cast"] = static_cast<double>(hits) / static_cast<double>(i);
    FreshWorld();
}
BENCHMARK(BM_SphereCastAll)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The first query of a new frame, as a shot in play does: after a frame where nothing moved,
// after one where 1% of the props moved (moved outside the timing), and after a forced
// complete check of every collider (what each frame's first query paid before only changes
// were pushed).
enum class FrameKind { Still, OnePercentMoved, FullSync };

void RaycastAfterFrame(benchmark::State& state, FrameKind kind) {
    FreshWorld();
    const int n = static_cast<int>(state.range(0));
    std::vector<Transform*> props = Field(n), movers;
    for (size_t p = 0; p < props.size(); p += 100) movers.push_back(props[p]);
    int64_t i = 0, hits = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Time::beginFrame(1.0 / 60.0);
        if (kind == FrameKind::OnePercentMoved) {
            float dy = (i % 2) ? 0.01f : -0.01f;
            for (Transform* t : movers) t->Translate({0, dy, 0}, Space::World);
        }
        state.ResumeTiming();
        if (kind == FrameKind::FullSync) Physics::SyncTransforms();
        RaycastHit hit;
        hits += Physics::Raycast({0, 1, 0}, ShotDirection(i++), hit) ? 1 : 0;
    }
    benchmark::DoNotOptimize(hits);
    state.counters["moved"] = kind == FrameKind::OnePercentMoved ? static_cast<double>(movers.size()) : 0.0;
    FreshWorld();
}
void BM_RaycastAfterStillFrame(benchmark::State& s) { RaycastAfterFrame(s, FrameKind::Still); }
void BM_RaycastAfterOnePercentMoved(benchmark::State& s) { RaycastAfterFrame(s, FrameKind::OnePercentMoved); }
void BM_RaycastAfterFullSync(benchmark::State& s) { RaycastAfterFrame(s, FrameKind::FullSync); }
BENCHMARK(BM_RaycastAfterStillFrame)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RaycastAfterOnePercentMoved)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RaycastAfterFullSync)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// 20 bodies of 10 boxes each falling onto a ground and piling up; one fixed step per iteration.
void BM_StepFallingBodies(benchmark::State& state) {
    FreshWorld();
    GameObject* ground = GameObject::Create("ground");
    ground->transform()->setPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->setSize({40, 1, 40});
    std::vector<Transform*> bodies;
    for (int b = 0; b < 20; ++b) {
        GameObject* g = GameObject::Create("body");
        g->transform()->setPosition(
            {static_cast<float>(b % 5) * 3 - 6, 3.0f + static_cast<float>(b / 5) * 3, 0});
        g->AddComponent<Rigidbody>();
        for (int p = 0; p < 10; ++p) {
            GameObject* part = GameObject::Create("part");
            part->transform()->SetParent(g->transform(), false);
            part->transform()->setLocalPosition(
                {static_cast<float>(p % 2) * 0.4f, static_cast<float>(p / 2) * 0.4f, 0});
            part->AddComponent<BoxCollider>()->setSize({0.35f, 0.35f, 0.35f});
        }
        bodies.push_back(g->transform());
    }
    int steps = 0;
    for (auto _ : state) {
        PhysicsWorld::instance().step(0.02f);
        // Drop the pile again every 5 s of simulated time, so the bench does not measure sleep.
        if (++steps % 250 == 0) {
            state.PauseTiming();
            for (size_t b = 0; b < bodies.size(); ++b)
                bodies[b]->setPosition(
                    {static_cast<float>(b % 5) * 3 - 6, 3.0f + static_cast<float>(b / 5) * 3, 0});
            state.ResumeTiming();
        }
    }
    FreshWorld();
}
BENCHMARK(BM_StepFallingBodies)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
