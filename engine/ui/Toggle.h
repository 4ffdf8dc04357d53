#pragma once
// An on/off switch: a click flips isOn; the check graphic shows while on.

#include "engine/ui/Selectable.h"

#include <functional>
#include <vector>

namespace engine::ui {

class Toggle final : public Selectable, public IPointerClickHandler {
public:
    bool isOn() const { return isOn_; }
    void setIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    std::vector<std::function<void(bool)>> onValueChanged;

    void OnPointerClick(PointerEventData& e) override;
    void Start() override { SetIsOnWithoutNotify(isOn_); }

    bool isOn_ = true;
    Ref<Graphic> graphic;
};

}  // namespace engine::ui
