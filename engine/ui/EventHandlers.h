#pragma once
// Pointer handler interfaces a component implements to hear about touches on its object (or
// on a child without a handler of its own), and the calls that deliver them.

#include "engine/core/GameObject.h"
#include "engine/ui/PointerEventData.h"

namespace engine::ui {

class IEventSystemHandler {
public:
    virtual ~IEventSystemHandler() = default;
};
class IPointerDownHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IInitializePotentialDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
class IBeginDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnEndDrag(PointerEventData& e) = 0;
};

struct ExecuteEvents {
    // True when an active, enabled component of `g` implements H.
    template <class H>
    static bool CanHandle(GameObject* g) {
        if (!g || !g->activeInHierarchy()) return false;
        for (const auto& c : g->components())
            if (c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) return true;
        return false;
    }
    // `g` or the nearest ancestor that handles H; null when none does.
    template <class H>
    static GameObject* GetEventHandler(GameObject* g) {
        for (; g; g = g->parent())
            if (CanHandle<H>(g)) return g;
        return nullptr;
    }
    // Calls fn on every handler of `g` itself; returns whether any ran.
    template <class H, class Fn>
    static bool Execute(GameObject* g, PointerEventData& e, Fn fn) {
        if (!CanHandle<H>(g)) return false;
        Ref<GameObject> keep(g);
        size_t n = g->components().size();
        for (size_t i = 0; i < n && keep && i < g->components().size(); ++i) {
            Component* c = g->components()[i].get();
            if (auto* h = dynamic_cast<H*>(c); h && c->isActiveAndEnabled()) fn(*h, e);
        }
        return true;
    }
    // Up the hierarchy to the first handler; returns the object that handled it.
    template <class H, class Fn>
    static GameObject* ExecuteHierarchy(GameObject* g, PointerEventData& e, Fn fn) {
        GameObject* target = GetEventHandler<H>(g);
        if (target) Execute<H>(target, e, fn);
        return target;
    }
};

}  // namespace engine::ui
