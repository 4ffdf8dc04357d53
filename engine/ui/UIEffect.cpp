/*
 * Turns an effect's mode, factor and active state into one greyscale strength, and tweens that
 * factor.
 */
#include "engine/ui/UIEffect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

float UIEffect::Grey() const {
    if (!isActiveAndEnabled() || effectMode != UIEffectMode::Grayscale) return 0.0f;
    // Clamped on reading too, because effectFactor is public and can be set without
    // setEffectFactor; 1.5 gives 1.
    return effectFactor < 0.0f ? 0.0f : (effectFactor > 1.0f ? 1.0f : effectFactor);
}

float UIEffect::GreyOf(const Graphic& graphic) {
    const UIEffect* e = graphic.gameObject()->GetComponent<UIEffect>();
    return e ? e->Grey() : 0.0f;
}

TweenHandle DOEffectFactor(UIEffect* effect, float to, float duration) {
    if (!effect) {
        Log::Error("DOEffectFactor: no effect");
        return {};
    }
    // The tween can outlive the effect, so both lambdas hold a Ref and test it.
    Ref<UIEffect> ref(effect);
    return Tween::To([ref] { return ref ? ref->effectFactor : 0.0f; },
                     [ref](float v) {
                         if (ref) ref->setEffectFactor(v);
                     },
                     to, duration)
        .SetTarget(effect);
}

}  // namespace engine::ui
