/*
 * Keeps a widget's pressed and interactable state and shows it as a tint on the target graphic.
 * Pointer, enable and interactable changes update the state first and then call refreshLook, which
 * works the tint out afresh: disabled wins over pressed, and pressed over normal.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

void Selectable::setInteractable(bool on) {
    interactable_ = on;
    if (!on) pressed_ = false;
    refreshLook();
}

// Walks from this object up to the root. A CanvasGroup that is itself disabled has no say, and
// ignoreParentGroups ends the walk only after that group's own flag was checked.
bool Selectable::IsInteractable() const {
    if (!interactable_) return false;
    for (GameObject* g = gameObject(); g; g = g->parent()) {
        auto* group = g->GetComponent<CanvasGroup>();
        if (group && group->enabled()) {
            if (!group->interactable) return false;
            if (group->ignoreParentGroups) break;
        }
    }
    return true;
}

void Selectable::refreshLook() {
    Graphic* g = targetGraphic.get();
    if (!g) return;
    if (!IsInteractable())
        g->setTint(disabledColor);
    else if (pressed_)
        g->setTint(pressedColor);
    else
        g->setTint(normalColor);
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    pressed_ = true;
    refreshLook();
}

void Selectable::OnPointerUp(PointerEventData&) {
    pressed_ = false;
    refreshLook();
}

void Selectable::OnEnable() {
    if (!targetGraphic.wasAssigned())
        if (auto* g = GetComponent<Graphic>()) targetGraphic = g;
    refreshLook();
}

void Selectable::OnDisable() {
    pressed_ = false;
    refreshLook();
}

}  // namespace engine::ui
