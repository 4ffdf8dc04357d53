/*
 * Builds each shortcut from a getter and a setter over one component property and hands the pair
 * to the tween library. Pointers are checked before anything is captured, and a failed check
 * returns a default handle. The lambdas hold a Ref instead of the raw pointer and test it on every
 * call: once it reads as empty, the getter gives a neutral value and the setter does nothing. The
 * raw pointer serves only while the tween is being built, to read from it and to name the tween's
 * target.
 */
#include "engine/ui/UiTweens.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/Shake.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

#include <cmath>

namespace engine::ui {

namespace {
// A template, so one test serves every component type used below. It has to come before the first
// use of the pointer, since the scale and punch shortcuts call rt->transform() right after it.
template <class T>
bool Check(T* p, const char* what) {
    if (p) return true;
    Log::ErrorF("ui: {} on a null component", what);
    return false;
}
// Rounds each axis on its own, halves away from zero: (2.5, -2.5) becomes (3, -3).
Vector2 Snap(Vector2 v, bool on) { return on ? Vector2(std::round(v.x), std::round(v.y)) : v; }
}  // namespace

TweenHandle DOFade(Graphic* g, float alpha, float duration) {
    if (!Check(g, "DOFade")) return {};
    Ref<Graphic> r(g);
    return Tween::To([r] { return r ? r->alpha() : 0.0f; },
                     [r](float a) {
                         if (r) r->setAlpha(a);
                     },
                     alpha, duration)
        .SetTarget(g);
}

TweenHandle DOColor(Graphic* g, Color to, float duration) {
    if (!Check(g, "DOColor")) return {};
    Ref<Graphic> r(g);
    return Tween::To([r] { return r ? r->color() : Color(); },
                     [r](Color c) {
                         if (r) r->setColor(c);
                     },
                     to, duration)
        .SetTarget(g);
}

TweenHandle DOFillAmount(Image* image, float to, float duration) {
    if (!Check(image, "DOFillAmount")) return {};
    Ref<Image> r(image);
    return Tween::To([r] { return r ? r->fillAmount() : 0.0f; },
                     [r](float v) {
                         if (r) r->setFillAmount(v);
                     },
                     to, duration)
        .SetTarget(image);
}

TweenHandle DOValue(Slider* slider, float to, float duration, bool snapping) {
    if (!Check(slider, "DOValue")) return {};
    Ref<Slider> r(slider);
    return Tween::To([r] { return r ? r->value() : 0.0f; },
                     [r, snapping](float v) {
                         // Only the value written is rounded, not the tween's own: a step that
                         // delivers 2.4 stores 2, and an end value of 2.6 stores 3.
                         if (r) r->setValue(snapping ? std::round(v) : v);
                     },
                     to, duration)
        .SetTarget(slider);
}

TweenHandle DOAnchorPos(RectTransform* rt, Vector2 to, float duration, bool snapping) {
    if (!Check(rt, "DOAnchorPos")) return {};
    Ref<RectTransform> r(rt);
    return Tween::To([r] { return r ? r->anchoredPosition() : Vector2(0.0f); },
                     [r, snapping](Vector2 v) {
                         if (r) r->setAnchoredPosition(Snap(v, snapping));
                     },
                     to, duration)
        .SetTarget(rt);
}

TweenHandle DOAnchorPosX(RectTransform* rt, float to, float duration, bool snapping) {
    if (!Check(rt, "DOAnchorPosX")) return {};
    Ref<RectTransform> r(rt);
    return Tween::To([r] { return r ? r->anchoredPosition().x : 0.0f; },
                     [r, snapping](float x) {
                         if (!r) return;
                         // Reads the position again at each step and replaces x alone, so y keeps
                         // whatever else has written it meanwhile. That lets this run beside
                         // DOAnchorPosY; a position captured at the start would keep resetting y.
                         Vector2 p = r->anchoredPosition();
                         p.x = snapping ? std::round(x) : x;
                         r->setAnchoredPosition(p);
                     },
                     to, duration)
        .SetTarget(rt);
}

TweenHandle DOAnchorPosY(RectTransform* rt, float to, float duration, bool snapping) {
    if (!Check(rt, "DOAnchorPosY")) return {};
    Ref<RectTransform> r(rt);
    return Tween::To([r] { return r ? r->anchoredPosition().y : 0.0f; },
                     [r, snapping](float y) {
                         if (!r) return;
                         Vector2 p = r->anchoredPosition();
                         // Snapping rounds y only; x goes back as it was read, fraction included.
                         p.y = snapping ? std::round(y) : y;
                         r->setAnchoredPosition(p);
                     },
                     to, duration)
        .SetTarget(rt);
}

TweenHandle DOSizeDelta(RectTransform* rt, Vector2 to, float duration, bool snapping) {
    if (!Check(rt, "DOSizeDelta")) return {};
    Ref<RectTransform> r(rt);
    return Tween::To([r] { return r ? r->sizeDelta() : Vector2(0.0f); },
                     [r, snapping](Vector2 v) {
                         if (r) r->setSizeDelta(Snap(v, snapping));
                     },
                     to, duration)
        .SetTarget(rt);
}

TweenHandle DOScale(RectTransform* rt, Vector3 to, float duration) {
    if (!Check(rt, "DOScale")) return {};
    // Scale lives on the Transform, so the Ref holds that, while the tween's target stays the
    // RectTransform the caller passed.
    Ref<Transform> t(rt->transform());
    return Tween::To([t] { return t ? t->localScale() : Vector3(1.0f); },
                     [t](Vector3 s) {
                         if (t) t->setLocalScale(s);
                     },
                     to, duration)
        .SetTarget(rt);
}

TweenHandle DOScale(RectTransform* rt, float to, float duration) {
    // Needs no check of its own: a null passes through to the overload above, which logs it once.
    // The factor applies to z as well.
    return DOScale(rt, Vector3(to, to, to), duration);
}

TweenHandle DOPunchRotation(RectTransform* rt, Vector3 punch, float duration, int vibrato, float elasticity) {
    if (!Check(rt, "DOPunchRotation")) return {};
    Ref<Transform> t(rt->transform());
    // The property is a quaternion but the punch is a Vector3, hence PunchRotation here and plain
    // Punch for scale.
    return PunchRotation([t] { return t ? t->localRotation() : Quat::Identity(); },
                         [t](Quaternion q) {
                             if (t) t->setLocalRotation(q);
                         },
                         punch, duration, vibrato, elasticity)
        .SetTarget(rt);
}

TweenHandle DOPunchScale(RectTransform* rt, Vector3 punch, float duration, int vibrato, float elasticity) {
    if (!Check(rt, "DOPunchScale")) return {};
    Ref<Transform> t(rt->transform());
    return Punch([t] { return t ? t->localScale() : Vector3(1.0f); },
                 [t](Vector3 s) {
                     if (t) t->setLocalScale(s);
                 },
                 punch, duration, vibrato, elasticity)
        .SetTarget(rt);
}

TweenHandle DOShakeAnchorPos(RectTransform* rt, float duration, Vector2 strength, int vibrato,
                             float randomness, bool snapping, bool fadeOut) {
    if (!Check(rt, "DOShakeAnchorPos")) return {};
    Ref<RectTransform> r(rt);
    // Shake works on Vector3, so the anchored position and the strength are both widened with z =
    // 0, and the setter drops z again. Rounding is left to Shake through its snapping argument, so
    // Snap is not applied here.
    return Shake([r] { return r ? Vector3(r->anchoredPosition(), 0.0f) : Vector3(0.0f); },
                 [r](Vector3 v) {
                     if (r) r->setAnchoredPosition({v.x, v.y});
                 },
                 duration, Vector3(strength, 0.0f), vibrato, randomness, snapping, fadeOut)
        .SetTarget(rt);
}

}  // namespace engine::ui
