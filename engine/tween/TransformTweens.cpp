/*
 * Wraps Transform properties in getter and setter lambdas and passes them to Tween::To, Shake or
 * Punch. Each function first refuses a null transform, then creates the tween, then binds it to
 * the transform as its target. The lambdas hold the bare pointer, so that binding is what ties a
 * tween's life to the object, and a new function here must not leave it out. Overloads taking one
 * float spread it over three axes and leave the checks to the vector version.
 */
#include "engine/tween/TransformTweens.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/Shake.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"

namespace engine {

namespace {

// Has to come before the lambdas are made, since they use the pointer without checking it.
bool present(Transform* t, const char* what) {
    if (!t) Log::ErrorF("tween: {} on a null transform; not started", what);
    return t != nullptr;
}

// A false snapping leaves the record's flag as it is and does not clear it. The position shakes
// and punches depend on this: they give snapping to Shake or Punch and bind without it.
TweenHandle bind(TweenHandle h, Transform* t, bool snapping = false) {
    h.SetTarget(t);
    if (auto* r = snapping ? TweenSystem::instance().alive(h) : nullptr) r->snapping = true;
    return h;
}

// One axis of a vector property, leaving the other axes to whoever else moves them.
template <class Get, class Set>
TweenHandle axis(Transform* t, int a, float to, float duration, bool snapping, Get get, Set set) {
    // The getter and setter are member pointers, so world and local position share this code. The
    // index picks the component: 0 for x, 1 for y, 2 for z.
    TweenHandle h = Tween::To([t, a, get] { return (t->*get)()[a]; },
                              [t, a, get, set](float v) {
                                  // Reads the whole vector anew on each write and replaces one
                                  // component. At (3, 7, 0) an x value of 5 writes (5, 7, 0), so a
                                  // y tween running on the same transform keeps its progress.
                                  Vector3 p = (t->*get)();
                                  p[a] = v;
                                  (t->*set)(p);
                              },
                              to, duration);
    return bind(h, t, snapping);
}

}  // namespace

// Writes all three components on each update, so it does not combine with a single-axis tween on
// the same transform as two axis tweens do.
TweenHandle DOMove(Transform* t, Vector3 to, float duration, bool snapping) {
    if (!present(t, "DOMove")) return {};
    return bind(Tween::To([t] { return t->position(); }, [t](Vector3 v) { t->setPosition(v); }, to, duration),
                t, snapping);
}

TweenHandle DOMoveX(Transform* t, float to, float duration, bool snapping) {
    if (!present(t, "DOMoveX")) return {};
    return axis(t, 0, to, duration, snapping, &Transform::position, &Transform::setPosition);
}
TweenHandle DOMoveY(Transform* t, float to, float duration, bool snapping) {
    if (!present(t, "DOMoveY")) return {};
    return axis(t, 1, to, duration, snapping, &Transform::position, &Transform::setPosition);
}
TweenHandle DOMoveZ(Transform* t, float to, float duration, bool snapping) {
    if (!present(t, "DOMoveZ")) return {};
    return axis(t, 2, to, duration, snapping, &Transform::position, &Transform::setPosition);
}

// Works in the parent's space: if the parent moves meanwhile, the object goes along with it,
// whereas DOMove heads for a fixed world point.
TweenHandle DOLocalMove(Transform* t, Vector3 to, float duration, bool snapping) {
    if (!present(t, "DOLocalMove")) return {};
    return bind(Tween::To([t] { return t->localPosition(); }, [t](Vector3 v) { t->setLocalPosition(v); }, to,
                          duration),
                t, snapping);
}
TweenHandle DOLocalMoveX(Transform* t, float to, float duration, bool snapping) {
    if (!present(t, "DOLocalMoveX")) return {};
    return axis(t, 0, to, duration, snapping, &Transform::localPosition, &Transform::setLocalPosition);
}
TweenHandle DOLocalMoveY(Transform* t, float to, float duration, bool snapping) {
    if (!present(t, "DOLocalMoveY")) return {};
    return axis(t, 1, to, duration, snapping, &Transform::localPosition, &Transform::setLocalPosition);
}

// The target need not be of unit length, as Tween::To normalizes it.
TweenHandle DORotateQuaternion(Transform* t, Quaternion to, float duration) {
    if (!present(t, "DORotateQuaternion")) return {};
    return bind(
        Tween::To([t] { return t->rotation(); }, [t](Quaternion q) { t->setRotation(q); }, to, duration), t);
}
TweenHandle DOLocalRotateQuaternion(Transform* t, Quaternion to, float duration) {
    if (!present(t, "DOLocalRotateQuaternion")) return {};
    return bind(Tween::To([t] { return t->localRotation(); }, [t](Quaternion q) { t->setLocalRotation(q); },
                          to, duration),
                t);
}
// The angles become a quaternion at once, so whole turns are lost. From no rotation, (0, 360, 0)
// does not spin, and (0, 270, 0) turns 90 degrees the other way. The null check is repeated here
// so that the log names the function that was called.
TweenHandle DORotate(Transform* t, Vector3 euler, float duration) {
    if (!present(t, "DORotate")) return {};
    return DORotateQuaternion(t, Quat::Euler(euler), duration);
}
TweenHandle DOLocalRotate(Transform* t, Vector3 euler, float duration) {
    if (!present(t, "DOLocalRotate")) return {};
    return DOLocalRotateQuaternion(t, Quat::Euler(euler), duration);
}

// Scale exists here only as the local one, and there is no snapping.
TweenHandle DOScale(Transform* t, Vector3 to, float duration) {
    if (!present(t, "DOScale")) return {};
    return bind(
        Tween::To([t] { return t->localScale(); }, [t](Vector3 v) { t->setLocalScale(v); }, to, duration), t);
}
// A null transform passes through and is reported once, by the vector overload.
TweenHandle DOScale(Transform* t, float to, float duration) {
    return DOScale(t, Vector3{to, to, to}, duration);
}

TweenHandle DOShakePosition(Transform* t, float duration, Vector3 strength, int vibrato, float randomness,
                            bool snapping, bool fadeOut) {
    if (!present(t, "DOShakePosition")) return {};
    return bind(Shake([t] { return t->localPosition(); }, [t](Vector3 v) { t->setLocalPosition(v); },
                      duration, strength, vibrato, randomness, snapping, fadeOut),
                t);
}
// Shakes in depth too. For a shake in the plane, call the vector overload with z at 0.
TweenHandle DOShakePosition(Transform* t, float duration, float strength, int vibrato, float randomness,
                            bool snapping, bool fadeOut) {
    return DOShakePosition(t, duration, Vector3{strength, strength, strength}, vibrato, randomness, snapping,
                           fadeOut);
}

// Strength is in degrees for each local axis, so (0, 0, 15) rocks about z alone.
TweenHandle DOShakeRotation(Transform* t, float duration, Vector3 strength, int vibrato, float randomness,
                            bool fadeOut) {
    if (!present(t, "DOShakeRotation")) return {};
    return bind(
        ShakeRotation([t] { return t->localRotation(); }, [t](Quaternion q) { t->setLocalRotation(q); },
                      duration, strength, vibrato, randomness, fadeOut),
        t);
}
TweenHandle DOShakeRotation(Transform* t, float duration, float strength, int vibrato, float randomness,
                            bool fadeOut) {
    return DOShakeRotation(t, duration, Vector3{strength, strength, strength}, vibrato, randomness, fadeOut);
}

TweenHandle DOShakeScale(Transform* t, float duration, Vector3 strength, int vibrato, float randomness,
                         bool fadeOut) {
    if (!present(t, "DOShakeScale")) return {};
    // Snapping is fixed at false: scale offsets are often below one half, and rounding would turn
    // those into 0.
    return bind(Shake([t] { return t->localScale(); }, [t](Vector3 v) { t->setLocalScale(v); }, duration,
                      strength, vibrato, randomness, false, fadeOut),
                t);
}
TweenHandle DOShakeScale(Transform* t, float duration, float strength, int vibrato, float randomness,
                         bool fadeOut) {
    return DOShakeScale(t, duration, Vector3{strength, strength, strength}, vibrato, randomness, fadeOut);
}

// The punch is an offset in the parent's space, not a place to go to. With (0, 2, 0) the object
// rises 2 units from where it is and swings back to rest.
TweenHandle DOPunchPosition(Transform* t, Vector3 punch, float duration, int vibrato, float elasticity,
                            bool snapping) {
    if (!present(t, "DOPunchPosition")) return {};
    return bind(Punch([t] { return t->localPosition(); }, [t](Vector3 v) { t->setLocalPosition(v); }, punch,
                      duration, vibrato, elasticity, snapping),
                t);
}
// The punch holds degrees about the local axes and is not turned into one quaternion first,
// because the path scales it point by point.
TweenHandle DOPunchRotation(Transform* t, Vector3 punch, float duration, int vibrato, float elasticity) {
    if (!present(t, "DOPunchRotation")) return {};
    return bind(
        PunchRotation([t] { return t->localRotation(); }, [t](Quaternion q) { t->setLocalRotation(q); },
                      punch, duration, vibrato, elasticity),
        t);
}
// The punch is added to the scale, not multiplied: 0.2 on an axis at scale 1 peaks at 1.2, and at
// scale 3 at 3.2. Snapping stays at Punch's default of false.
TweenHandle DOPunchScale(Transform* t, Vector3 punch, float duration, int vibrato, float elasticity) {
    if (!present(t, "DOPunchScale")) return {};
    return bind(Punch([t] { return t->localScale(); }, [t](Vector3 v) { t->setLocalScale(v); }, punch,
                      duration, vibrato, elasticity),
                t);
}

}  // namespace engine
