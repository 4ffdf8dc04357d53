/*
 * Keeps a pitch and yaw offset that swipes and tweens change and UpdateAiming adds to the camera's
 * rotation. Swipes clamp the stored angle at once, while a tween writes it unclamped until the
 * next swipe. Both write the same aimingAngle, so a swipe made during a tween is overwritten by
 * the tween's next step.
 */
#include "game/controls/GameAiming.h"

#include "game/data/GameSettings.h"

#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"

#include <memory>

using namespace engine;

void GameAiming::OnAimingAction(Vector2 d, float s) {
    // At sensitivity 1, a 100-pixel swipe adds about 1.75 degrees.
    constexpr float k = 0.0174533f;
    d.y = GameSettings::Instance().Vertical(d.y);
    aimingAngle.x -= d.y * k * s;
    aimingAngle.y += d.x * k * s;
    // The Min limits are positive sizes negated here: 90 and 90 allow -90 to 90.
    aimingAngle.y = Mathf::Clamp(aimingAngle.y, -aimingAngleVerticalMin, aimingAngleVerticalMax);
    aimingAngle.x = Mathf::Clamp(aimingAngle.x, -aimingAngleHorizontalMin, aimingAngleHorizontalMax);
}

void GameAiming::UpdateAiming(Camera* camera) const {
    if (!camera) return;
    Transform* t = camera->transform();
    // The offset goes on top of the current rotation, so the camera must be given its base
    // direction again before each call, or the aim adds up.
    t->setLocalRotation(Quat::Euler(t->localEulerAngles() + aimingAngle));
}

void GameAiming::DOAim(Vector3 target, float duration, Ease ease, Object* owner) {
    // The aim lives as long as its owner (the controller); the tween reads the owner's weak handle
    // first, so it never touches the aim after the owner is gone.
    Ref<Object> keep = owner;
    GameAiming* self = this;
    TweenHandle h = Tween::To(
                        [self, keep] {
                            return keep ? self->aimingAngle : Vector3{0, 0, 0};
                        },
                        [self, keep](Vector3 v) {
                            if (keep) self->aimingAngle = v;
                        },
                        target, duration)
                        .SetEase(ease);
    if (owner) h.SetTarget(owner);
}

void GameAiming::InitializeCamera(float, float verticalMax, float horizontalMax, float verticalMin,
                                  float horizontalMin) {
    aimingAngleVerticalMax = verticalMax;
    aimingAngleHorizontalMax = horizontalMax;
    aimingAngleVerticalMin = verticalMin;
    aimingAngleHorizontalMin = horizontalMin;
}
