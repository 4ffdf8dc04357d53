// A HUD-sized canvas: about 200 widgets (panels, bars, radial gauges, buttons, 40 texts) laid out
// and turned into a draw list each frame, and the event system's raycast under a point.
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Screen.h"
#include "engine/scene/Registration.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextCache.h"
#include "engine/ui/UiRegistration.h"
#include "engine/ui/UiSystem.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

// Counts heap allocations, so the steady frame can report whether it makes any.
static std::atomic<long> g_allocations{0};

// Replaces the global operator new for the whole program, so allocations made by the engine and
// the standard library through it are counted too. Memory taken straight from malloc is not.
__attribute__((noinline)) void* operator new(std::size_t size) {
    // Relaxed order is enough because only the total matters; no other data is published through
    // this counter.
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like a failure here, so a request for zero bytes
    // asks for one.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
__attribute__((noinline)) void operator delete(void* p) noexcept { std::free(p); }
// The compiler may call this sized form when it knows the size of the object. It has to be
// replaced as well, so that memory from malloc goes back through free.
__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace engine {
namespace {

// Creates a child of parent with the given size and anchored position. It returns the
// RectTransform, and callers go back through gameObject() to add the graphic or to nest further
// children.
ui::RectTransform* Rect(GameObject* parent, const std::string& name, Vector2 pos, Vector2 size) {
    GameObject* g = GameObject::Create(name);
    g->transform()->SetParent(parent->transform(), false);
    auto* rt = g->AddComponent<ui::RectTransform>();
    rt->setSizeDelta(size);
    rt->setAnchoredPosition(pos);
    return rt;
}

// The pointers are borrowed from components that belong to the world. BuildHud resets the world
// first, so a Hud from an earlier call must not be used after a later one.
struct Hud {
    std::vector<ui::Text*> texts;
    std::vector<ui::Image*> gauges;
    int widgets = 0;
};

// 20 panels, each with a frame image, a bar, a radial gauge, a button with an icon, two texts,
// two markers and a background strip: 10 widgets a panel.
Hud BuildHud() {
    // Starts from an empty world, so the widgets of an earlier run do not add to the 200 built
    // here.
    World::instance().reset();
    ui::TextCache::instance().clear();  // the benchmark runs this several times
    RegisterEngineTypes();
    ui::RegisterUiTypes();
    Screen::setSize(1080, 1920);
    GameObject* root = GameObject::Create("Canvas");
    root->AddComponent<ui::Canvas>();
    root->AddComponent<ui::CanvasScaler>();
    Hud hud;
    for (int p = 0; p < 20; ++p) {
        // Five columns 200 apart and four rows 350 apart. Panel 7 is column 2, row 1: x = -400 +
        // 400 = 0 and y = -700 + 350 = -350.
        Vector2 at{-400.0f + 200.0f * static_cast<float>(p % 5),
                   -700.0f + 350.0f * static_cast<float>(p / 5)};
        auto* panel = Rect(root, "Panel", at, {180, 320});
        panel->gameObject()->AddComponent<ui::Image>()->setColor({0, 0, 0, 0.5f});
        auto* strip = Rect(panel->gameObject(), "Strip", {0, 140}, {180, 40});
        strip->gameObject()->AddComponent<ui::Image>();
        auto* bar = Rect(panel->gameObject(), "Bar", {0, 100}, {160, 20});
        auto* barImg = bar->gameObject()->AddComponent<ui::Image>();
        barImg->type = ui::ImageType::Filled;
        barImg->fillMethod = ui::FillMethod::Horizontal;
        barImg->setFillAmount(0.7f);
        auto* gauge = Rect(panel->gameObject(), "Gauge", {0, 20}, {100, 100});
        auto* g = gauge->gameObject()->AddComponent<ui::Image>();
        // Only the type is set, so the gauge keeps the default fill method, unlike the bar above,
        // which asks for a horizontal fill.
        g->type = ui::ImageType::Filled;
        g->setFillAmount(0.4f);
        hud.gauges.push_back(g);
        auto* btn = Rect(panel->gameObject(), "Button", {0, -80}, {140, 60});
        btn->gameObject()->AddComponent<ui::Image>();
        btn->gameObject()->AddComponent<ui::Button>();
        Rect(btn->gameObject(), "Icon", {-40, 0}, {40, 40})->gameObject()->AddComponent<ui::Image>();
        for (int m = 0; m < 2; ++m)
            Rect(panel->gameObject(), "Marker", {-60.0f + 120.0f * static_cast<float>(m), -140}, {20, 20})
                ->gameObject()
                ->AddComponent<ui::Image>();
        // The first label is outlined and sits at y 60, the second is plain and sits at y -30.
        // Panel 7 gets "COMBO x7" and "1007".
        for (int t = 0; t < 2; ++t) {
            auto* label = Rect(panel->gameObject(), "Label", {0, t == 0 ? 60.0f : -30.0f}, {170, 40});
            auto* text = label->gameObject()->AddComponent<ui::Text>();
            text->fontSize = 28;
            text->alignment = ui::TextAnchor::MiddleCenter;
            text->effect = t == 0 ? ui::TextEffect::Outline : ui::TextEffect::None;
            // The panel number makes all 40 strings different, so no label can reuse the rendered
            // text of another.
            text->setText(t == 0 ? "COMBO x" + std::to_string(p) : std::to_string(1000 + p));
            hud.texts.push_back(text);
        }
        // Must match what the loop body creates: panel, strip, bar, gauge, button, icon, two
        // markers and two labels.
        hud.widgets += 10;
    }
    ui::UiSystem::instance().setDrawingEnabled(true);
    return hud;
}

// Layout and draw list of an unchanged HUD, except the gauges moving (vertex work only).
void BM_HudLayoutAndDrawList(benchmark::State& state) {
    Hud hud = BuildHud();
    ui::DrawList list;
    ui::Canvas::ForceUpdateCanvases();
    ui::UiSystem::instance().BuildDrawList(list);  // first frame renders the texts
    auto& cache = ui::TextCache::instance();
    // Read after the first frame, so text_renders_in_loop leaves out the renders of the warm-up
    // and should stay at 0 while no text changes.
    uint64_t renders = cache.renderCount();
    float f = 0;
    // Read last before the loop, so that building the HUD and growing the draw list in the first
    // frame do not count as allocations of a steady frame.
    long allocations = g_allocations.load();
    for (auto _ : state) {
        f += 0.01f;
        // Keeps only the fraction of f, so the fill amount runs from 0 up to 1 and starts over: at
        // f = 1.25 it is 0.25.
        for (auto* g : hud.gauges) g->setFillAmount(f - static_cast<float>(static_cast<int>(f)));
        ui::Canvas::ForceUpdateCanvases();
        ui::UiSystem::instance().BuildDrawList(list);
        benchmark::DoNotOptimize(list.vertices.data());
    }
    state.counters["widgets"] = hud.widgets;
    state.counters["texts"] = static_cast<double>(hud.texts.size());
    state.counters["commands"] = static_cast<double>(list.commands.size());
    state.counters["text_renders_in_loop"] = static_cast<double>(cache.renderCount() - renders);
    // The lower bound of 1 keeps the division defined if no iteration ran.
    state.counters["allocs_per_frame"] = static_cast<double>(g_allocations.load() - allocations) /
                                         static_cast<double>(std::max<int64_t>(1, state.iterations()));
}
BENCHMARK(BM_HudLayoutAndDrawList)->Unit(benchmark::kMicrosecond);

// The same frame, but every text shows a new number each frame (a ticking counter everywhere).
void BM_HudWithEveryTextChanging(benchmark::State& state) {
    // There is no untimed frame here, so the first layout and draw list of the new HUD fall inside
    // the loop.
    Hud hud = BuildHud();
    ui::DrawList list;
    uint64_t renders = ui::TextCache::instance().renderCount();
    int n = 0;
    for (auto _ : state) {
        ++n;
        int i = 0;
        // Frame 1 shows 100 to 139 and frame 2 shows 200 to 239, so no string returns from one
        // frame to the next. This relies on there being at most 100 texts.
        for (auto* t : hud.texts) t->setText(std::to_string(n * 100 + i++));
        ui::Canvas::ForceUpdateCanvases();
        ui::UiSystem::instance().BuildDrawList(list);
        ui::TextCache::instance().Trim();
        benchmark::DoNotOptimize(list.vertices.data());
    }
    // With 40 texts, a value of 40 means that each text was rendered once per frame.
    state.counters["text_renders_per_frame"] =
        static_cast<double>(ui::TextCache::instance().renderCount() - renders) /
        static_cast<double>(std::max<int64_t>(1, state.iterations()));
}
BENCHMARK(BM_HudWithEveryTextChanging)->Unit(benchmark::kMicrosecond);

void BM_HudRaycastTop(benchmark::State& state) {
    BuildHud();
    // Lays the canvas out once before the loop, so the rectangles are in place and the loop times
    // the raycast alone.
    ui::Canvas::ForceUpdateCanvases();
    const Vector2 points[] = {{540, 960}, {140, 300}, {1000, 1800}, {5, 5}};
    size_t i = 0;
    for (auto _ : state) {
        // Cycles through the four points, the first of which is the centre of the 1080 by 1920
        // screen, so the result is an average over different spots and not the cost of one.
        auto hit = ui::UiSystem::instance().RaycastTop(points[i++ % 4]);
        benchmark::DoNotOptimize(hit.gameObject);
    }
}
BENCHMARK(BM_HudRaycastTop)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace engine

BENCHMARK_MAIN();
