/*
 * Holds a number within a range and mirrors it in the anchors of the fill and handle rects.
 * Pointer input becomes a fraction along the rect, then a value, and passes through set() like the
 * public setters; set() clamps, stores, redraws and then notifies. Listeners run last, so they see
 * the new value and layout.
 */
#include "engine/ui/Slider.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

float Slider::clampValue(float v) const {
    // std::clamp needs its bounds in order, so min and max are sorted first; this lets a range run
    // downwards, such as 10 to 0.
    v = std::clamp(v, std::min(minValue_, maxValue_), std::max(minValue_, maxValue_));
    return wholeNumbers ? std::round(v) : v;
}

float Slider::normalizedValue() const {
    // An empty range would divide by zero below.
    if (maxValue_ == minValue_) return 0.0f;
    return std::clamp((value_ - minValue_) / (maxValue_ - minValue_), 0.0f, 1.0f);
}

void Slider::setNormalizedValue(float t) { setValue(minValue_ + (maxValue_ - minValue_) * t); }

void Slider::set(float v, bool notify) {
    float nv = clampValue(v);
    bool changed = nv != value_;
    value_ = nv;
    refresh();
    if (!changed || !notify) return;
    // Iterates over a copy, so a listener may add or remove listeners without invalidating this
    // loop.
    auto listeners = onValueChanged;
    for (auto& fn : listeners)
        if (fn) fn(value_);
}

void Slider::setValue(float v) { set(v, true); }
void Slider::SetValueWithoutNotify(float v) { set(v, false); }
void Slider::setMinValue(float v) {
    // Setting the current value again pulls it into the new range; listeners hear of it only if
    // that changed it.
    minValue_ = v;
    set(value_, true);
}
void Slider::setMaxValue(float v) {
    maxValue_ = v;
    set(value_, true);
}

void Slider::refresh() {
    float t = normalizedValue();
    bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    bool reverse = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    int axis = vertical ? 1 : 0;
    if (RectTransform* fill = fillRect.get()) {
        Vector2 lo = fill->anchorMin(), hi = fill->anchorMax();
        // At t = 0.3 the fill spans 0 to 0.3, or 0.7 to 1 when reversed.
        lo[axis] = reverse ? 1.0f - t : 0.0f;
        hi[axis] = reverse ? 1.0f : t;
        fill->setAnchorMin(lo);
        fill->setAnchorMax(hi);
    }
    if (RectTransform* handle = handleRect.get()) {
        Vector2 lo = handle->anchorMin(), hi = handle->anchorMax();
        lo[axis] = hi[axis] = reverse ? 1.0f - t : t;
        handle->setAnchorMin(lo);
        handle->setAnchorMax(hi);
    }
}

void Slider::fromPointer(Vector2 screen) {
    auto* rt = GetComponent<RectTransform>();
    if (!rt) return;
    // Undoes position, rotation and scale, giving a pixel offset from the pivot, the same frame as
    // rect().
    glm::mat4 inv = glm::inverse(transform()->localToWorldMatrix());
    Vector3 local(inv * glm::vec4(screen.x, screen.y, 0.0f, 1.0f));
    Rect r = rt->rect();
    bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    bool reverse = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    float size = vertical ? r.height : r.width;
    if (size <= 0) return;
    // With a centred pivot and width 200, r.x is -100, so local.x = 50 gives 150 / 200 = 0.75.
    float t = vertical ? (local.y - r.y) / size : (local.x - r.x) / size;
    t = std::clamp(t, 0.0f, 1.0f);
    setNormalizedValue(reverse ? 1.0f - t : t);
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable()) fromPointer(e.position);
}

void Slider::OnInitializePotentialDrag(PointerEventData& e) { e.Use(); }

void Slider::OnDrag(PointerEventData& e) {
    if (IsInteractable()) fromPointer(e.position);
}

}  // namespace engine::ui
