#pragma once
// Tweens, shakes and punches of a Transform. Every one has the transform as its target, so
// Tween::Kill(transform) stops them and destroying the object ends them safely. A null
// transform logs an error and gives an inactive handle.
// Shakes and punches of position work on the local position (equal to the world position for a
// root), of rotation on the local rotation, of scale on the local scale.

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/tween/TweenHandle.h"

namespace engine {

class Transform;

TweenHandle DOMove(Transform* t, Vector3 to, float duration, bool snapping = false);
TweenHandle DOMoveX(Transform* t, float to, float duration, bool snapping = false);
TweenHandle DOMoveY(Transform* t, float to, float duration, bool snapping = false);
TweenHandle DOMoveZ(Transform* t, float to, float duration, bool snapping = false);
TweenHandle DOLocalMove(Transform* t, Vector3 to, float duration, bool snapping = false);
TweenHandle DOLocalMoveX(Transform* t, float to, float duration, bool snapping = false);
TweenHandle DOLocalMoveY(Transform* t, float to, float duration, bool snapping = false);
TweenHandle DORotateQuaternion(Transform* t, Quaternion to, float duration);
TweenHandle DOLocalRotateQuaternion(Transform* t, Quaternion to, float duration);
// To the rotation Euler(euler), the short way round.
TweenHandle DORotate(Transform* t, Vector3 euler, float duration);
TweenHandle DOLocalRotate(Transform* t, Vector3 euler, float duration);
TweenHandle DOScale(Transform* t, Vector3 to, float duration);
TweenHandle DOScale(Transform* t, float to, float duration);

TweenHandle DOShakePosition(Transform* t, float duration, Vector3 strength, int vibrato = 10,
                            float randomness = 90, bool snapping = false, bool fadeOut = true);
TweenHandle DOShakePosition(Transform* t, float duration, float strength = 1, int vibrato = 10,
                            float randomness = 90, bool snapping = false, bool fadeOut = true);
TweenHandle DOShakeRotation(Transform* t, float duration, Vector3 strength, int vibrato = 10,
                            float randomness = 90, bool fadeOut = true);
TweenHandle DOShakeRotation(Transform* t, float duration, float strength = 90, int vibrato = 10,
                            float randomness = 90, bool fadeOut = true);
TweenHandle DOShakeScale(Transform* t, float duration, Vector3 strength, int vibrato = 10,
                         float randomness = 90, bool fadeOut = true);
TweenHandle DOShakeScale(Transform* t, float duration, float strength = 1, int vibrato = 10,
                         float randomness = 90, bool fadeOut = true);
TweenHandle DOPunchPosition(Transform* t, Vector3 punch, float duration, int vibrato = 10,
                            float elasticity = 1, bool snapping = false);
TweenHandle DOPunchRotation(Transform* t, Vector3 punch, float duration, int vibrato = 10,
                            float elasticity = 1);
TweenHandle DOPunchScale(Transform* t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);

}  // namespace engine
