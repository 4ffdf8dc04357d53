#pragma once
// A value between minValue and maxValue, shown by stretching the fill rect (its anchors span
// the filled part of the slider) and placing the handle; dragging on it sets the value.

#include "engine/ui/Selectable.h"

#include <functional>
#include <vector>

namespace engine::ui {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider final : public Selectable, public IInitializePotentialDragHandler, public IDragHandler {
public:
    float value() const { return value_; }
    void setValue(float v);
    void SetValueWithoutNotify(float v);
    float minValue() const { return minValue_; }
    void setMinValue(float v);
    float maxValue() const { return maxValue_; }
    void setMaxValue(float v);
    // 0..1 along the range.
    float normalizedValue() const;
    void setNormalizedValue(float t);

    std::vector<std::function<void(float)>> onValueChanged;

    void OnPointerDown(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void Start() override { refresh(); }

    float value_ = 0.0f;
    float minValue_ = 0.0f;
    float maxValue_ = 1.0f;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;

private:
    float clampValue(float v) const;
    void set(float v, bool notify);
    void refresh();
    void fromPointer(Vector2 screen);
};

}  // namespace engine::ui
