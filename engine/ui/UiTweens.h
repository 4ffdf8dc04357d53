#pragma once
// Tween shortcuts for UI values. Each tween targets the component it changes, so
// Tween::Kill(component) stops it and destroying the object ends it safely. A null component
// logs an error and gives an inactive handle.

#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/tween/TweenHandle.h"

namespace engine::ui {

class Graphic;
class Image;
class RectTransform;
class Slider;

TweenHandle DOFade(Graphic* g, float alpha, float duration);
TweenHandle DOColor(Graphic* g, Color to, float duration);
TweenHandle DOFillAmount(Image* image, float to, float duration);
TweenHandle DOValue(Slider* slider, float to, float duration, bool snapping = false);
TweenHandle DOAnchorPos(RectTransform* rt, Vector2 to, float duration, bool snapping = false);
TweenHandle DOAnchorPosX(RectTransform* rt, float to, float duration, bool snapping = false);
TweenHandle DOAnchorPosY(RectTransform* rt, float to, float duration, bool snapping = false);
TweenHandle DOSizeDelta(RectTransform* rt, Vector2 to, float duration, bool snapping = false);
TweenHandle DOScale(RectTransform* rt, Vector3 to, float duration);
TweenHandle DOScale(RectTransform* rt, float to, float duration);
TweenHandle DOPunchRotation(RectTransform* rt, Vector3 punch, float duration, int vibrato = 10,
                            float elasticity = 1);
TweenHandle DOPunchScale(RectTransform* rt, Vector3 punch, float duration, int vibrato = 10,
                         float elasticity = 1);
TweenHandle DOShakeAnchorPos(RectTransform* rt, float duration, Vector2 strength, int vibrato = 10,
                             float randomness = 90, bool snapping = false, bool fadeOut = true);

}  // namespace engine::ui
