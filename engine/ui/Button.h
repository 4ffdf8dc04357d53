#pragma once
// A click target: a press and release on it (without dragging off) invokes onClick while it is
// interactable.

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

class Button final : public Selectable, public IPointerClickHandler {
public:
    UiEvent onClick;
    void OnPointerClick(PointerEventData& e) override;
    // What a click does, for code and tests that press it without a pointer.
    void Press();
};

}  // namespace engine::ui
