#pragma once
// Base of the interactive widgets: interactable (with the canvas groups above), and the
// colour-tint look on the target graphic (normal, pressed, disabled).

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/ui/EventHandlers.h"

namespace engine::ui {

class Graphic;

class Selectable : public Behaviour, public IPointerDownHandler, public IPointerUpHandler {
public:
    bool interactable() const { return interactable_; }
    void setInteractable(bool on);
    // Interactable here and in every canvas group above.
    bool IsInteractable() const;
    bool isPressed() const { return pressed_; }

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnEnable() override;
    void OnDisable() override;

    bool interactable_ = true;
    Ref<Graphic> targetGraphic;
    Color normalColor = Color::white();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

protected:
    void refreshLook();

private:
    bool pressed_ = false;
};

}  // namespace engine::ui
