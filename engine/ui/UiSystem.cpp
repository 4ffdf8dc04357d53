#include "engine/ui/UiSystem.h"

#include "engine/ui/UIEffect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/DrawListBuilder.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ExactComponent.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextCache.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>

#include <algorithm>

namespace engine::ui {

namespace {

struct WalkState {
    float alpha = 1.0f;
    bool blocksRaycasts = true;
    std::optional<Rect> clip;
    // Local to screen of the object being visited, built down the walk so no object climbs
    // its parent chain again.
    glm::mat4 matrix{1.0f};
};

glm::mat4 LocalMatrix(const Transform& t) {
    glm::mat4 m = glm::mat4_cast(t.localRotation());
    Vector3 sc = t.localScale();
    m[0] *= sc.x;
    m[1] *= sc.y;
    m[2] *= sc.z;
    m[3] = glm::vec4(t.localPosition(), 1.0f);
    return m;
}

// Screen-aligned bounds of a local rect under a matrix.
Rect Bounds(const glm::mat4& m, const Rect& r) {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    const Vector2 corners[4] = {
        {r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
    for (int i = 0; i < 4; ++i) {
        glm::vec4 p = m * glm::vec4(corners[i].x, corners[i].y, 0.0f, 1.0f);
        if (i == 0 || p.x < x0) x0 = p.x;
        if (i == 0 || p.x > x1) x1 = p.x;
        if (i == 0 || p.y < y0) y0 = p.y;
        if (i == 0 || p.y > y1) y1 = p.y;
    }
    return Rect::MinMaxRect(x0, y0, x1, y1);
}

// Whether the screen point is inside the rect: the bounds answer for unrotated rects, the
// inverse mapping only for what is rotated or skewed.
bool AxisAligned(const glm::mat4& m) { return m[0][1] == 0.0f && m[1][0] == 0.0f; }

bool Contains(const glm::mat4& m, const Rect& r, Vector2 p) {
    if (!Bounds(m, r).Contains(p)) return false;
    if (AxisAligned(m)) return true;
    glm::vec4 local = glm::inverse(m) * glm::vec4(p.x, p.y, 0.0f, 1.0f);
    return r.Contains({local.x, local.y});
}

std::optional<Rect> Intersect(const std::optional<Rect>& a, const Rect& b) {
    if (!a) return b;
    float x0 = std::max(a->xMin(), b.xMin()), y0 = std::max(a->yMin(), b.yMin());
    float x1 = std::min(a->xMax(), b.xMax()), y1 = std::min(a->yMax(), b.yMax());
    return Rect::MinMaxRect(x0, y0, std::max(x0, x1), std::max(y0, y1));
}

// What a component is to the walk, found once per component class: dynamic_cast compares type
// names and costs more than the rest of a raycast.
enum Kind : uint8_t { kOther = 0, kGraphic = 1, kGroup = 2, kMask = 4, kRect = 8 };

uint8_t KindOf(Component* c) {
    static std::vector<std::pair<const TypeInfo*, uint8_t>> known;
    const TypeInfo* t = &c->typeInfo();
    for (const auto& [type, kind] : known)
        if (type == t) return kind;
    uint8_t k = kOther;
    if (dynamic_cast<Graphic*>(c))
        k = kGraphic;
    else if (dynamic_cast<CanvasGroup*>(c))
        k = kGroup;
    else if (dynamic_cast<Mask*>(c))
        k = kMask;
    else if (dynamic_cast<RectTransform*>(c))
        k = kRect;
    known.emplace_back(t, k);
    return k;
}

// Visits every graphic that would draw, in drawing order, with the state it draws under:
// v.graphic(graphic, rect, state) for each, and around the children of a mask that follows
// its graphic's shape, v.pushMask(graphic, state) (true when pushed) and v.popMask().
template <class V>
void Walk(GameObject& g, WalkState s, V& v) {
    if (!g.activeInHierarchy()) return;
    s.matrix = s.matrix * LocalMatrix(*g.transform());
    Mask* mask = nullptr;
    RectTransform* rect = nullptr;
    bool anyGraphic = false;
    for (const auto& c : g.components()) {
        switch (KindOf(c.get())) {
            case kGroup: {
                auto* group = static_cast<CanvasGroup*>(c.get());
                if (!group->enabled()) break;
                if (group->ignoreParentGroups) {
                    s.alpha = group->alpha;
                    s.blocksRaycasts = group->blocksRaycasts;
                } else {
                    s.alpha *= group->alpha;
                    s.blocksRaycasts = s.blocksRaycasts && group->blocksRaycasts;
                }
                break;
            }
            case kMask:
                if (!mask && static_cast<Mask*>(c.get())->enabled()) mask = static_cast<Mask*>(c.get());
                break;
            case kRect:
                if (!rect) rect = static_cast<RectTransform*>(c.get());
                break;
            case kGraphic: anyGraphic = true; break;
            default: break;
        }
    }
    Graphic* shape = nullptr;
    if (anyGraphic)
        for (const auto& c : g.components()) {
            if (KindOf(c.get()) != kGraphic) continue;
            auto* gr = static_cast<Graphic*>(c.get());
            if (!gr->enabled()) continue;
            if (mask && !shape) shape = gr;
            if (!mask || mask->showMaskGraphic) v.graphic(*gr, rect, s);
        }
    bool pushed = false;
    if (mask && rect) {
        s.clip = Intersect(s.clip, Bounds(s.matrix, rect->rect()));
        // The scissor to the bounds stays: it is free, and it limits what the stencil touches.
        if (shape && (shape->masksByShape() || !AxisAligned(s.matrix))) pushed = v.pushMask(*shape, s);
    }
    for (const auto& child : g.children()) Walk(*child, s, v);
    if (pushed) v.popMask();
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

namespace {
Canvas* CanvasOf(const GameObject& g) { return ExactComponent<Canvas>(g); }
}  // namespace

void UiSystem::collectCanvases() {
    canvases_.clear();
    for (Canvas* c : Canvas::InSceneOrder()) {
        bool nested = false;
        for (GameObject* p = c->gameObject()->parent(); p && !nested; p = p->parent())
            nested = CanvasOf(*p) != nullptr;
        if (!nested) canvases_.push_back(c);
    }
    // Insertion sort: stable, and unlike std::stable_sort it needs no buffer each frame.
    for (size_t i = 1; i < canvases_.size(); ++i)
        for (size_t j = i; j > 0 && canvases_[j - 1]->sortingOrder > canvases_[j]->sortingOrder; --j)
            std::swap(canvases_[j - 1], canvases_[j]);
}

namespace {
// The walk starts at a root canvas with the matrix of whatever holds it.
WalkState StartAt(const Canvas& c) {
    WalkState s;
    if (const Transform* p = c.transform()->parent()) s.matrix = p->localToWorldMatrix();
    return s;
}
}  // namespace

void UiSystem::BuildDrawList(DrawList& out) {
    out.clear();
    collectCanvases();
    DrawListBuilder b(out);
    struct Drawer {
        DrawListBuilder& b;
        void graphic(Graphic& gr, RectTransform*, const WalkState& s) {
            if (s.clip && (s.clip->width <= 0 || s.clip->height <= 0)) return;
            b.setTransform(s.matrix);
            b.setClip(s.clip);
            b.setGrey(UIEffect::GreyOf(gr));
            gr.populate(b, s.alpha);
            b.setGrey(0.0f);
        }
        bool pushMask(Graphic& gr, const WalkState& s) {
            b.setTransform(s.matrix);
            b.setClip(s.clip);
            // A mask clipped away entirely still pushes: its children must stay hidden.
            const bool empty = s.clip && (s.clip->width <= 0 || s.clip->height <= 0);
            return b.pushMask([&] {
                if (!empty) gr.populate(b, s.alpha);
            });
        }
        void popMask() { b.popMask(); }
    } drawer{b};
    for (Canvas* c : canvases_) Walk(*c->gameObject(), StartAt(*c), drawer);
}

void UiSystem::RaycastAll(Vector2 p, std::vector<RaycastResult>& out) {
    out.clear();
    collectCanvases();
    int depth = 0;
    for (Canvas* c : canvases_) {
        int order = c->sortingOrder;
        struct Tester {
            std::vector<RaycastResult>& out;
            Vector2 p;
            int order;
            int& depth;
            void graphic(Graphic& gr, RectTransform* rt, const WalkState& s) {
                ++depth;
                if (!gr.raycastTarget() || !s.blocksRaycasts) return;
                if (s.clip && !s.clip->Contains(p)) return;
                if (!rt || !rt->laidOut() || !Contains(s.matrix, rt->rect(), p)) return;
                out.push_back({gr.gameObject(), &gr, order, depth, p});
            }
            bool pushMask(Graphic&, const WalkState&) { return false; }
            void popMask() {}
        } test{out, p, order, depth};
        Walk(*c->gameObject(), StartAt(*c), test);
    }
    // Canvases were walked bottom to top, so reversing puts the topmost first.
    std::reverse(out.begin(), out.end());
}

RaycastResult UiSystem::RaycastTop(Vector2 p) {
    RaycastAll(p, hits_);
    return hits_.empty() ? RaycastResult{} : hits_.front();
}

const DrawList* UiSystem::FrameDrawList() {
    if (!drawing_) return nullptr;
    if (!builtThisFrame_) {
        BuildDrawList(list_);
        TextCache::instance().Trim();
        builtThisFrame_ = true;
    }
    return &list_;
}

void UiSystem::onInput() {
    builtThisFrame_ = false;
    Canvas::ForceUpdateCanvases();
    if (EventSystem* es = EventSystem::current()) es->Process();
}

void UiSystem::onAfterLateUpdate() { Canvas::ForceUpdateCanvases(); }

void UiSystem::onRender() {
    if (!drawing_) {
        list_.clear();
        return;
    }
    FrameDrawList();
}

void UiSystem::onReset() {
    builtThisFrame_ = false;
    list_.clear();
    canvases_.clear();
    hits_.clear();
}

}  // namespace engine::ui
