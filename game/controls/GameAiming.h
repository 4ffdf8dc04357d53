#pragma once
// The aim: a pitch and yaw offset added to the camera's look-at-the-rig direction every frame.
// Swipes move it within limits; the stage's first touch tweens it onto the battlefield.

#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "engine/tween/Ease.h"

namespace engine {
class Camera;
}

class GameAiming {
public:
    engine::Vector3 aimingAngle{0, 0, 0};    // x pitch, y yaw, z roll, degrees
    float aimingAngleVerticalMax = 90.0f;    // bounds the yaw
    float aimingAngleHorizontalMax = 90.0f;  // bounds the pitch
    float aimingAngleVerticalMin = 90.0f;
    float aimingAngleHorizontalMin = 90.0f;

    // Screen pixels to degrees: about 0.0175 degree per pixel per unit of sensitivity.
    void OnAimingAction(engine::Vector2 deltaPosition, float aimingSensi);
    void UpdateAiming(engine::Camera* camera) const;
    // Tweened without limits; the next swipe clamps. `owner` (the controller) is the tween's
    // target: the tween dies with it, and without one it changes nothing.
    void DOAim(engine::Vector3 target, float duration, engine::Ease ease, engine::Object* owner);
    void InitializeCamera(float pitch, float verticalMax, float horizontalMax, float verticalMin,
                          float horizontalMin);
};
