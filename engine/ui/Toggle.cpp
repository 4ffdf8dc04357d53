/*
 * Keeps a switch's stored state and its check graphic in step, and calls the listeners only when
 * the value really changes.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"

namespace engine::ui {

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    if (Graphic* g = graphic.get()) g->setEnabled(on);
}

void Toggle::setIsOn(bool on) {
    bool changed = on != isOn_;
    SetIsOnWithoutNotify(on);
    if (!changed) return;
    // Runs a copy, as a listener may edit onValueChanged during the loop.
    auto listeners = onValueChanged;
    for (auto& fn : listeners)
        if (fn) fn(on);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (isActiveAndEnabled() && IsInteractable()) setIsOn(!isOn_);
}

}  // namespace engine::ui
