/*
 * Turns each frame's touches into calls on the pointer handlers of UI objects. Process finds or
 * makes a record per finger, raycasts under it, and hands the record to press, move or release by
 * touch phase. The record remembers the objects chosen at press time, so later phases talk to
 * those and not to whatever lies under the finger now; the click alone compares the two. A finger
 * missing from one run of Process has its press ended and its record dropped.
 */
#include "engine/ui/EventSystem.h"

#include "engine/input/Input.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>

namespace engine::ui {

namespace {
Ref<EventSystem>& CurrentSlot() {
    static Ref<EventSystem> c;
    return c;
}
}  // namespace

EventSystem* EventSystem::current() {
    EventSystem* e = CurrentSlot().get();
    return e && e->isActiveAndEnabled() ? e : nullptr;
}

void EventSystem::OnEnable() { CurrentSlot() = this; }

void EventSystem::OnDisable() {
    // Objects still held get their up and end-drag calls, but no click, before the records go.
    for (auto& p : pointers_) release(p, false);
    pointers_.clear();
    if (CurrentSlot().get() == this) CurrentSlot() = nullptr;
}

void EventSystem::RaycastAll(const PointerEventData& e, std::vector<RaycastResult>& out) const {
    UiSystem::instance().RaycastAll(e.position, out);
}

const PointerEventData* EventSystem::pointer(int fingerId) const {
    for (const auto& p : pointers_)
        if (p.id == fingerId) return &p.data;
    return nullptr;
}

bool EventSystem::IsPointerOverGameObject(int fingerId) const {
    for (const auto& p : pointers_)
        if (p.id == fingerId) return p.currentHit.get() != nullptr;
    if (fingerId != 0) return false;
    return UiSystem::instance().RaycastTop(Input::mousePosition()).isValid();
}

GameObject* EventSystem::pressedElement(int fingerId) const {
    for (const auto& p : pointers_)
        if (p.id == fingerId) return p.pressHit.get();
    return nullptr;
}

EventSystem::Pointer& EventSystem::pointerFor(int id) {
    for (auto& p : pointers_)
        if (p.id == id) return p;
    pointers_.push_back({});
    pointers_.back().id = id;
    pointers_.back().data.pointerId = id;
    return pointers_.back();
}

// Copies the refs into the raw pointers that handlers read. It is needed after a ref changes and
// before the next event, or the data would still name the old object.
void EventSystem::refresh(Pointer& p) {
    PointerEventData& d = p.data;
    d.pointerPress = p.press.get();
    d.rawPointerPress = p.rawPress.get();
    d.pointerDrag = p.drag.get();
    d.pointerEnter = p.enter.get();
    if (!p.pressHit) d.pointerPressRaycast = RaycastResult{};
    d.used = false;
}

void EventSystem::press(Pointer& p) {
    PointerEventData& d = p.data;
    d.pressPosition = d.position;
    d.pointerPressRaycast = d.pointerCurrentRaycast;
    d.eligibleForClick = true;
    d.dragging = false;
    d.delta = {0.0f, 0.0f};
    GameObject* hit = d.pointerCurrentRaycast.gameObject;
    p.pressHit = hit;
    p.rawPress = hit;
    p.enter = hit;
    refresh(p);
    GameObject* pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
        hit, d, [](IPointerDownHandler& h, PointerEventData& e) { h.OnPointerDown(e); });
    // An object that handles clicks but not downs still has to become the pressed one, or release
    // would never click it.
    if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
    p.press = pressed;
    if (pressed) selected_ = pressed;
    // Looked up apart from the press, so a finger can press a button and drag the list around it.
    p.drag = ExecuteEvents::GetEventHandler<IDragHandler>(hit);
    refresh(p);
    if (p.drag)
        ExecuteEvents::Execute<IInitializePotentialDragHandler>(
            p.drag.get(), d,
            [](IInitializePotentialDragHandler& h, PointerEventData& e) { h.OnInitializePotentialDrag(e); });
}

void EventSystem::move(Pointer& p) {
    PointerEventData& d = p.data;
    refresh(p);
    if (!p.drag) return;
    // The limit itself counts: with a threshold of 10, a press at (100, 100) moved to (106, 108)
    // is exactly 10 away and begins the drag.
    if (!d.dragging && Vec2::Distance(d.position, d.pressPosition) >= dragThreshold) {
        ExecuteEvents::Execute<IBeginDragHandler>(
            p.drag.get(), d, [](IBeginDragHandler& h, PointerEventData& e) { h.OnBeginDrag(e); });
        // Set after the call, so OnBeginDrag still sees dragging as false.
        d.dragging = true;
        // A press that turned into a drag of something else is over: it gets its up, no click.
        if (p.press && p.press.get() != p.drag.get()) {
            ExecuteEvents::Execute<IPointerUpHandler>(
                p.press.get(), d, [](IPointerUpHandler& h, PointerEventData& e) { h.OnPointerUp(e); });
            p.press = nullptr;
        }
        // Applies even when one object takes both press and drag: it stays pressed but gets no
        // click.
        d.eligibleForClick = false;
        refresh(p);
    }
    if (d.dragging && p.drag && (d.delta.x != 0.0f || d.delta.y != 0.0f))
        ExecuteEvents::Execute<IDragHandler>(p.drag.get(), d,
                                             [](IDragHandler& h, PointerEventData& e) { h.OnDrag(e); });
}

void EventSystem::release(Pointer& p, bool allowClick) {
    PointerEventData& d = p.data;
    refresh(p);
    if (GameObject* pressed = p.press.get()) {
        ExecuteEvents::Execute<IPointerUpHandler>(
            pressed, d, [](IPointerUpHandler& h, PointerEventData& e) { h.OnPointerUp(e); });
        GameObject* clickHere =
            ExecuteEvents::GetEventHandler<IPointerClickHandler>(d.pointerCurrentRaycast.gameObject);
        // Press and release must lead to the same object, and p.press is tested again because
        // OnPointerUp has just run.
        if (allowClick && d.eligibleForClick && clickHere == pressed && p.press)
            ExecuteEvents::Execute<IPointerClickHandler>(
                pressed, d, [](IPointerClickHandler& h, PointerEventData& e) { h.OnPointerClick(e); });
    }
    if (d.dragging && p.drag)
        ExecuteEvents::Execute<IEndDragHandler>(
            p.drag.get(), d, [](IEndDragHandler& h, PointerEventData& e) { h.OnEndDrag(e); });
    d.dragging = false;
    d.eligibleForClick = false;
    // With these empty, a second release of the same record sends nothing. That happens on the
    // next Process, once the ended finger is gone from the touches.
    p.press = p.rawPress = p.drag = p.pressHit = p.enter = nullptr;
}

void EventSystem::Process() {
    for (auto& p : pointers_) p.seen = false;
    UiSystem& ui = UiSystem::instance();
    for (const Touch& t : Input::touches()) {
        Pointer& p = pointerFor(t.fingerId);
        p.seen = true;
        PointerEventData& d = p.data;
        d.position = t.position;
        d.delta = t.deltaPosition;
        d.pointerCurrentRaycast = ui.RaycastTop(t.position);
        p.currentHit = d.pointerCurrentRaycast.gameObject;
        switch (t.phase) {
            case TouchPhase::Began: press(p); break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary: move(p); break;
            case TouchPhase::Ended:
                // The last position may pass the threshold, and then the drag begins here and no
                // click follows.
                move(p);
                release(p, true);
                break;
            case TouchPhase::Canceled: release(p, false); break;
        }
    }
    // A finger that vanished without an end (input reset) ends its press quietly.
    for (auto& p : pointers_)
        if (!p.seen) release(p, false);
    std::erase_if(pointers_, [](const Pointer& p) { return !p.seen; });
}

}  // namespace engine::ui
