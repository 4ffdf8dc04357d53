#pragma once
// A colour effect on the graphic of its object: greyscale mixed in by `effectFactor`
// (0 full colour, 1 fully grey). Locked tiles, gauges being filled and a used button take it;
// tween the factor with DOEffectFactor.

#include "engine/core/Component.h"
#include "engine/tween/TweenHandle.h"

namespace engine::ui {

class Graphic;

enum class UIEffectMode { None, Grayscale };

class UIEffect final : public Behaviour {
public:
    UIEffectMode effectMode = UIEffectMode::Grayscale;
    float effectFactor = 1.0f;  // 0..1

    void setEffectFactor(float v) { effectFactor = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }
    // The greyscale strength this effect gives: 0 when disabled, inactive or in mode None.
    float Grey() const;
    // The strength for a graphic: that of an enabled UIEffect on the same object, else 0.
    static float GreyOf(const Graphic& graphic);
};

TweenHandle DOEffectFactor(UIEffect* effect, float to, float duration);

}  // namespace engine::ui
