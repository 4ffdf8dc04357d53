#include "game/controls/GameController.h"

#include "engine/tween/Tween.h"

using namespace engine;

void GameAiming::DOAim(Vector3 target, float duration, Ease ease) {
    Ref<GameAiming> self = this;
    (void)Tween::To([self] { return self ? self->aimingAngle : Vector3{0, 0, 0}; },
              [self](Vector3 v) { if (self) self->aimingAngle = v; }, target, duration)
        .SetEase(ease)
        .SetTarget(this);
}
