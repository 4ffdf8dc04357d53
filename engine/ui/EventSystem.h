#pragma once
// Turns this frame's touches (the mouse is finger 0) into pointer events on the UI: down, up
// and click on the topmost raycast target or the nearest parent that handles them; potential
// drag, begin drag, drag and end drag on the nearest drag handler. A drag starts once the
// finger moves dragThreshold pixels from where it went down; from then on that press will not
// click. One EventSystem is current (the last enabled); UiSystem drives it in the input phase.

#include "engine/core/Component.h"
#include "engine/ui/PointerEventData.h"

#include <vector>

namespace engine::ui {

class EventSystem final : public Behaviour {
public:
    static EventSystem* current();

    float dragThreshold = 10.0f;  // pixels

    GameObject* currentSelectedGameObject() const { return selected_.get(); }
    void SetSelectedGameObject(GameObject* g) { selected_ = g; }

    // Every raycast target under the event's position, topmost first.
    void RaycastAll(const PointerEventData& e, std::vector<RaycastResult>& out) const;
    // Whether the finger (down now) or, for finger 0 without a touch, the mouse is over a target.
    bool IsPointerOverGameObject(int fingerId = 0) const;
    // The element the finger's press landed on (what a gesture started on); null when the
    // finger is not down or pressed nothing.
    GameObject* pressedElement(int fingerId) const;
    // The state of a finger being tracked, or null.
    const PointerEventData* pointer(int fingerId) const;

    // Reads Input for this frame and sends the events (UiSystem calls it; tests may too).
    void Process();

    void OnEnable() override;
    void OnDisable() override;

private:
    struct Pointer {
        int id = 0;
        PointerEventData data;
        Ref<GameObject> press, rawPress, drag, pressHit, currentHit, enter;
        bool seen = false;
    };
    Pointer& pointerFor(int id);
    void refresh(Pointer& p);  // raw pointers in data from the refs
    void press(Pointer& p);
    void move(Pointer& p);
    void release(Pointer& p, bool allowClick);

    std::vector<Pointer> pointers_;
    Ref<GameObject> selected_;
};

}  // namespace engine::ui
