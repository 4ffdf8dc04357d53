#include "engine/ui/UiSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/DrawListBuilder.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextCache.h"

#include <algorithm>

namespace engine::ui {

namespace {

struct WalkState {
    float alpha = 1.0f;
    bool blocksRaycasts = true;
    std::optional<Rect> clip;
};

std::optional<Rect> Intersect(const std::optional<Rect>& a, const Rect& b) {
    if (!a) return b;
    float x0 = std::max(a->xMin(), b.xMin()), y0 = std::max(a->yMin(), b.yMin());
    float x1 = std::min(a->xMax(), b.xMax()), y1 = std::min(a->yMax(), b.yMax());
    return Rect::MinMaxRect(x0, y0, std::max(x0, x1), std::max(y0, y1));
}

// Visits every graphic that would draw, in drawing order, with the state it draws under.
template <class Fn>
void Walk(GameObject& g, WalkState s, Fn& fn) {
    if (!g.activeInHierarchy()) return;
    for (const auto& c : g.components()) {
        if (auto* group = dynamic_cast<CanvasGroup*>(c.get()); group && group->enabled()) {
            if (group->ignoreParentGroups) {
                s.alpha = group->alpha;
                s.blocksRaycasts = group->blocksRaycasts;
            } else {
                s.alpha *= group->alpha;
                s.blocksRaycasts = s.blocksRaycasts && group->blocksRaycasts;
            }
        }
    }
    Mask* mask = g.GetComponent<Mask>();
    if (mask && !mask->enabled()) mask = nullptr;
    for (const auto& c : g.components()) {
        auto* gr = dynamic_cast<Graphic*>(c.get());
        if (!gr || !gr->enabled()) continue;
        if (mask && !mask->showMaskGraphic) continue;
        fn(*gr, s);
    }
    if (mask)
        if (auto* rt = g.GetComponent<RectTransform>()) s.clip = Intersect(s.clip, rt->worldRect());
    for (const auto& child : g.children()) Walk(*child, s, fn);
}

}  // namespace

UiSystem& UiSystem::instance() {
    static UiSystem s;
    return s;
}

void UiSystem::install() {
    World::instance().removeSystem(&instance());
    World::instance().addSystem(&instance());
}

void UiSystem::collectCanvases() {
    canvases_.clear();
    ForEachSceneObject(false, [this](GameObject& g) {
        if (auto* c = g.GetComponent<Canvas>(); c && c->enabled() && c->isRootCanvas())
            canvases_.push_back(c);
        return true;
    });
    std::stable_sort(canvases_.begin(), canvases_.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
}

void UiSystem::BuildDrawList(DrawList& out) {
    out.clear();
    collectCanvases();
    DrawListBuilder b(out);
    for (Canvas* c : canvases_) {
        auto drawClipped = [&b](Graphic& gr, const WalkState& s) {
            if (s.clip && (s.clip->width <= 0 || s.clip->height <= 0)) return;
            b.setTransform(gr.transform()->localToWorldMatrix());
            b.setClip(s.clip);
            gr.populate(b, s.alpha);
        };
        Walk(*c->gameObject(), WalkState{}, drawClipped);
    }
}

void UiSystem::RaycastAll(Vector2 p, std::vector<RaycastResult>& out) {
    out.clear();
    collectCanvases();
    int depth = 0;
    for (Canvas* c : canvases_) {
        int order = c->sortingOrder;
        auto test = [&](Graphic& gr, const WalkState& s) {
            ++depth;
            if (!gr.raycastTarget() || !s.blocksRaycasts) return;
            if (s.clip && !s.clip->Contains(p)) return;
            auto* rt = gr.rectTransform();
            if (!rt || !rt->ContainsScreenPoint(p)) return;
            out.push_back({gr.gameObject(), &gr, order, depth, p});
        };
        Walk(*c->gameObject(), WalkState{}, test);
    }
    // Canvases were walked bottom to top, so reversing puts the topmost first.
    std::reverse(out.begin(), out.end());
}

RaycastResult UiSystem::RaycastTop(Vector2 p) {
    RaycastAll(p, hits_);
    return hits_.empty() ? RaycastResult{} : hits_.front();
}

void UiSystem::onInput() {
    Canvas::ForceUpdateCanvases();
    if (EventSystem* es = EventSystem::current()) es->Process();
}

void UiSystem::onAfterLateUpdate() { Canvas::ForceUpdateCanvases(); }

void UiSystem::onRender() {
    if (!drawing_) {
        list_.clear();
        return;
    }
    BuildDrawList(list_);
    TextCache::instance().Trim();
}

void UiSystem::onReset() {
    list_.clear();
    canvases_.clear();
    hits_.clear();
}

}  // namespace engine::ui
