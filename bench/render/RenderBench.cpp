// Whole frames drawn off-screen (Mesa's llvmpipe without a GPU) at 540 x 960: the demo scene and
// a stress scene of 500 meshes, 30 characters of rigid parts on swaying bones and 2,000 particles. "total" frames wait
// for the GPU (glFinish: llvmpipe draws at the flush); "cpu" frames are the same World frame
// with the render system taken out, so the difference is the cost of drawing.

#include "app/demo/DemoBehaviours.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/gl/GlApi.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/gl/SdlWindowBackend.h"
#include "engine/scene/Registration.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/TweenSystem.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using namespace engine;

// Swings its object about the vertical axis, so characters move every frame.
class Sway : public Behaviour {
public:
    // Time offset into the swing. BuildStressScene gives each bone a different start, so bones and
    // characters move out of step.
    float phase = 0.0f;
    void Update() override {
        phase += Time::deltaTime();
        // The angles are computed afresh from phase and overwrite the old rotation, so no error
        // builds up: pitch stays within 10 degrees and yaw within 30.
        transform()->setLocalEulerAngles(
            {10.0f * std::sin(phase * 3.0f), 30.0f * std::sin(phase * 2.0f), 0.0f});
    }
};

// Creates the window and GL context on the first call and hands the same backend to every later
// benchmark. The static pointer keeps ownership. On failure it returns null and fills why; on
// success why is empty.
SdlWindowBackend* Backend(std::string& why) {
    static std::unique_ptr<SdlWindowBackend> backend;
    static std::string error;
    static bool tried = false;
    if (!tried) {
        // Set before the attempt, so a failed init is remembered rather than retried, and the type
        // registrations run once per process.
        tried = true;
        RegisterEngineTypes();
        TweenSystem::install();
        RegisterRenderTypes();
        demo::RegisterDemoTypes();
        backend = std::make_unique<SdlWindowBackend>();
        AppOptions o;
        o.window = std::make_pair(540, 960);
        if (!backend->init(o)) {
            // The message has to be copied out before reset destroys the backend that holds it.
            error = backend->error();
            backend.reset();
        }
    }
    why = error;
    return backend.get();
}

// Each call makes a new material, so callers keep the pointer and share it among renderers instead
// of calling again for each object.
std::shared_ptr<Material> Lit(const char* name, Color c) {
    auto m = std::make_shared<Material>(name, ShaderKind::LitColor);
    m->setColor(c);
    return m;
}

void AddMesh(GameObject* go, const std::shared_ptr<Mesh>& mesh, const std::shared_ptr<Material>& m) {
    auto* r = go->AddComponent<MeshRenderer>();
    r->mesh = mesh;
    r->setMaterial(m);
}

// Fills the current world and clears nothing itself; FreshScene resets the world first. The fixed
// positions and phases give every run the same scene.
void BuildStressScene() {
    GameObject* cam = GameObject::Create("MainCamera");
    cam->setTag("MainCamera");
    cam->transform()->setPosition({0, 6, -8});
    cam->transform()->setEulerAngles({18, 0, 0});
    cam->AddComponent<Camera>();
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->setEulerAngles({50, -30, 0});
    sun->AddComponent<Light>();

    // The order matters: props pick entries 0 to 2 by index, and entry 3 is used by the ground.
    const std::shared_ptr<Material> mats[] = {
        Lit("Wall", {0.8f, 0.72f, 0.6f, 1}), Lit("Crate", {0.7f, 0.5f, 0.25f, 1}),
        Lit("Metal", {0.5f, 0.55f, 0.6f, 1}), Lit("Grass", {0.45f, 0.6f, 0.3f, 1})};
    const std::shared_ptr<Mesh> meshes[] = {Mesh::Find("cube"), Mesh::Find("cylinder"), Mesh::Find("sphere")};
    GameObject* ground = GameObject::Create("Ground");
    ground->transform()->setLocalScale({10, 1, 10});
    AddMesh(ground, Mesh::Find("plane"), mats[3]);
    // 500 props in a grid in front of the camera (the ground and characters come on top).
    for (int i = 0; i < 500; ++i) {
        GameObject* g = GameObject::Create("Prop");
        // 25 columns 2 apart and 20 rows 3 apart. Prop 499 is column 24, row 19, so it stands at x
        // = 24, z = 61.
        g->transform()->setPosition(
            {-24.0f + static_cast<float>(i % 25) * 2.0f, 0.5f, 4.0f + static_cast<float>(i / 25) * 3.0f});
        // Mesh and material share one index, so there are just three pairings, such as cube with
        // Wall. They cover 167, 167 and 166 props.
        AddMesh(g, meshes[i % 3], mats[i % 3]);
    }
    // 30 characters: a skeleton of swaying bones and one rigid-part skinned renderer of 8 parts.
    auto soldier = std::make_shared<BodyParts>("soldier");
    // One rigid piece of a character: the bone it follows, its offset and size, and a slot that
    // lines up with the renderer's material list, 0 for cloth and 1 for skin.
    struct Part {
        const char* bone;
        const char* mesh;
        Vector3 pos, scale;
        int slot;
    };
    // The bone names have to match the objects created for each skeleton below. Only the first
    // head sphere uses the skin slot.
    const Part parts[] = {{"spine", "capsule", {0, 0.2f, 0}, {0.5f, 0.42f, 0.34f}, 0},
                          {"head", "sphere", {0, 0.1f, 0}, {0.32f, 0.34f, 0.32f}, 1},
                          {"head", "sphere", {0, 0.22f, 0}, {0.36f, 0.2f, 0.36f}, 0},
                          {"hips", "cylinder", {-0.13f, -0.45f, 0}, {0.17f, 0.35f, 0.17f}, 0},
                          {"hips", "cylinder", {0.13f, -0.45f, 0}, {0.17f, 0.35f, 0.17f}, 0},
                          {"spine", "capsule", {-0.33f, 0.25f, 0.05f}, {0.14f, 0.3f, 0.14f}, 0},
                          {"spine", "capsule", {0.33f, 0.25f, 0.05f}, {0.14f, 0.3f, 0.14f}, 0},
                          {"spine", "cube", {0.25f, 0.3f, 0.35f}, {0.06f, 0.08f, 0.8f}, 0}};
    for (const Part& p : parts) {
        BodyPart bp;
        bp.bone = p.bone;
        bp.mesh = Mesh::Find(p.mesh);  // shared, so they batch
        bp.position = p.pos;
        bp.scale = p.scale;
        bp.slot = p.slot;
        soldier->parts.push_back(bp);
    }
    const auto cloth = Lit("Uniform", {0.3f, 0.42f, 0.23f, 1});
    const auto skin = Lit("Soldier_Skin", {0.88f, 0.69f, 0.54f, 1});
    for (int c = 0; c < 30; ++c) {
        GameObject* root = GameObject::Create("Soldier");
        // Three rows of ten: x runs from -12 to 11.4 and z is 2, 8 or 14.
        root->transform()->setPosition(
            {-12.0f + static_cast<float>(c % 10) * 2.6f, 0, 2.0f + static_cast<float>(c / 10) * 6.0f});
        Transform* parent = root->transform();
        // Heights are relative to the parent bone, so at rest the hips are at 0.8, the spine at
        // 1.0 and the head at 1.6.
        const std::pair<const char*, float> bones[] = {{"hips", 0.8f}, {"spine", 0.2f}, {"head", 0.6f}};
        for (const auto& [name, height] : bones) {
            GameObject* bone = GameObject::Create(name);
            bone->transform()->SetParent(parent, false);
            bone->transform()->setLocalPosition({0, height, 0});
            // Character 2 starts its hips at phase 2.8, its spine at 2.2 and its head at 2.6.
            bone->AddComponent<Sway>()->phase = static_cast<float>(c) + height;
            // Makes the next bone a child of this one, so a swaying hip carries the spine and head
            // with it.
            parent = bone->transform();
        }
        GameObject* mesh = GameObject::Create("mesh");
        mesh->transform()->SetParent(root->transform(), false);
        auto* r = mesh->AddComponent<SkinnedMeshRenderer>();
        // All 30 renderers point at the same part list, so a change to it shows on every
        // character.
        r->sharedMesh = soldier;
        r->materials = {cloth, skin};
        r->blobShadow = true;
    }
    // 2,000 particles: four looping fountains of 500.
    for (int f = 0; f < 4; ++f) {
        GameObject* g = GameObject::Create("Fountain");
        g->transform()->setPosition({-9.0f + static_cast<float>(f) * 6.0f, 1.0f, 10.0f});
        g->transform()->setEulerAngles({-90, 0, 0});
        auto* ps = g->AddComponent<ParticleSystem>();
        // The opening burst fills the system to its cap and the zero rate adds nothing afterwards.
        // A lifetime of 100 s is 6,000 frames at 60 per second, which keeps the particle load
        // steady over that span.
        ps->maxParticles = 500;
        ps->startLifetime = 100.0f;
        ps->startSpeed = MinMaxFloat(0.2f, 0.6f);
        ps->startSize = 0.3f;
        ps->bursts = {{0.0f, 500}};
        ps->rateOverTime = 0;
    }
}

void FreshScene(benchmark::State& state, bool demo) {
    // Drops whatever the previous benchmark left, so that scenes don't pile up in the shared
    // world.
    World::instance().reset();
    if (demo)
        SceneManager::instance().LoadSceneNow("Demo");
    else
        BuildStressScene();
    World::instance().RunFrame(1.0 / 60.0);  // uploads meshes and starts effects
    (void)state;
}

// Common body of the four benchmarks: demo picks the scene, and draw decides whether the render
// system takes part in the timed frames.
void Frames(benchmark::State& state, bool demo, bool draw) {
    std::string why;
    SdlWindowBackend* backend = Backend(why);
    if (!backend) {
        state.SkipWithError(("no GL context: " + why).c_str());
        return;
    }
    // Must come before the render system is removed, because its one untimed frame does the
    // uploads.
    FreshScene(state, demo);
    if (!draw) World::instance().removeSystem(&backend->renderSystem());
    for (auto _ : state) {
        World::instance().RunFrame(1.0 / 60.0);
        // Blocks until the GL work is complete, so a frame's rasterising is charged to its own
        // iteration.
        gl.Finish();
    }
    // The backend outlives this run; without this the next benchmark would draw nothing.
    if (!draw) World::instance().addSystem(&backend->renderSystem());
    const auto& stats = backend->renderSystem().stats();
    // Runs without drawing report zero, since the stats could only describe frames from before the
    // system was removed.
    state.counters["draw_calls"] = draw ? stats.drawCalls : 0;
    state.counters["instances"] = draw ? stats.instances : 0;
    state.counters["particles"] = draw ? stats.particles : 0;
    // kIsRate divides by elapsed time: 200 iterations in 4 s show as 50.
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    World::instance().reset();
}

void BM_DemoFrameTotal(benchmark::State& s) { Frames(s, true, true); }
void BM_DemoFrameCpu(benchmark::State& s) { Frames(s, true, false); }
void BM_StressFrameTotal(benchmark::State& s) { Frames(s, false, true); }
void BM_StressFrameCpu(benchmark::State& s) { Frames(s, false, false); }

// Wall-clock time is needed because llvmpipe rasterises on worker threads, whose work the main
// thread's CPU time would miss.
BENCHMARK(BM_DemoFrameTotal)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DemoFrameCpu)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StressFrameTotal)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StressFrameCpu)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
