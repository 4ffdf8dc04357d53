#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/input/Screen.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ExactComponent.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine::ui {

void Canvas::Awake() {
    if (!GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
}

bool Canvas::isRootCanvas() const {
    for (GameObject* p = gameObject()->parent(); p; p = p->parent())
        if (ExactComponent<Canvas>(*p)) return false;
    return true;
}

float Canvas::scaleFactor() const {
    auto* scaler = ExactComponent<CanvasScaler>(*gameObject());
    if (!scaler || !scaler->enabled()) return 1.0f;
    return scaler->ScaleFor(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
}

void Canvas::UpdateLayout() {
    auto* rt = ExactComponent<RectTransform>(*gameObject());
    if (!rt) rt = gameObject()->AddComponent<RectTransform>();
    if (isRootCanvas())
        rt->layoutAsRoot(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()),
                         scaleFactor());
    rt->layoutChildren();
}

namespace {

std::vector<Canvas*>& Alive() {
    static std::vector<Canvas*> alive;
    return alive;
}

// Where an object comes in the walk over the loaded scenes: its scene (the kept one last), then
// its index among the roots and among the children at each level down to it.
void WalkPosition(const GameObject& g, std::vector<size_t>& out) {
    out.clear();
    const GameObject* o = &g;
    for (; o->parent(); o = o->parent()) {
        const auto& siblings = o->parent()->children();
        for (size_t i = 0; i < siblings.size(); ++i)
            if (siblings[i].get() == o) out.push_back(i);
    }
    const Scene* scene = o->scene();
    for (int i = 0; scene && i < scene->rootCount(); ++i)
        if (scene->root(i) == o) out.push_back(static_cast<size_t>(i));
    const auto& scenes = World::instance().scenes();
    size_t at = scenes.size();
    for (size_t i = 0; i < scenes.size(); ++i)
        if (scenes[i].get() == scene) at = i;
    out.push_back(at);
    std::reverse(out.begin(), out.end());
}

}  // namespace

void Canvas::OnEnable() { Alive().push_back(this); }

void Canvas::OnDisable() {
    auto& alive = Alive();
    alive.erase(std::remove(alive.begin(), alive.end(), this), alive.end());
}

// A canvas freed without being disabled first (an object torn down mid-destruction) must not
// stay on the list.
Canvas::~Canvas() { OnDisable(); }

const std::vector<Canvas*>& Canvas::InSceneOrder() {
    // The hierarchy may have changed since the last call, so positions are taken afresh; a
    // frame has a handful of canvases, and they stay sorted, so the insertion sort is a pass.
    static std::vector<Canvas*> sorted;
    static std::vector<std::vector<size_t>> positions;
    sorted.clear();
    for (Canvas* c : Alive()) {
        const GameObject* g = c->gameObject();
        // As the walk sees it: the object's first canvas only.
        if (c->enabled() && g->activeInHierarchy() && !g->destroyQueued() && ExactComponent<Canvas>(*g) == c)
            sorted.push_back(c);
    }
    if (positions.size() < sorted.size()) positions.resize(sorted.size());
    for (size_t i = 0; i < sorted.size(); ++i) WalkPosition(*sorted[i]->gameObject(), positions[i]);
    for (size_t i = 1; i < sorted.size(); ++i)
        for (size_t j = i; j > 0 && positions[j] < positions[j - 1]; --j) {
            std::swap(sorted[j - 1], sorted[j]);
            std::swap(positions[j - 1], positions[j]);
        }
    // The walk order is the order of the list itself from now on.
    auto& alive = Alive();
    if (alive.size() == sorted.size()) alive = sorted;
    return sorted;
}

void Canvas::ForceUpdateCanvases() {
    // A copy (kept, so no allocation per frame): laying out may enable or disable canvases.
    static std::vector<Canvas*> canvases;
    canvases = InSceneOrder();
    for (Canvas* c : canvases)
        if (c->isRootCanvas()) c->UpdateLayout();
}

}  // namespace engine::ui
