#pragma once
// Creating tweens of a value through a getter and a setter, and the operations on every tween
// of a target. The start value is read when the tween starts (after its delay), not here.
// Defaults: kDefaultEase (OutQuad), one pass, Normal update in scaled time, no target.

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/tween/TweenHandle.h"

#include <functional>

namespace engine {

class Object;

class Tween {
public:
    static TweenHandle To(std::function<float()> getter, std::function<void(float)> setter, float endValue,
                          float duration);
    static TweenHandle To(std::function<Vector2()> getter, std::function<void(Vector2)> setter,
                          Vector2 endValue, float duration);
    static TweenHandle To(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                          Vector3 endValue, float duration);
    static TweenHandle To(std::function<Vector4()> getter, std::function<void(Vector4)> setter,
                          Vector4 endValue, float duration);
    // Channel by channel, alpha included.
    static TweenHandle To(std::function<Color()> getter, std::function<void(Color)> setter, Color endValue,
                          float duration);
    // Spherical, the short way round.
    static TweenHandle To(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter,
                          Quaternion endValue, float duration);

    // Tweens whose target is exactly `target` (a component and its transform are different
    // targets). Return how many tweens were affected.
    static int Kill(Object* target, bool complete = false);
    static int Complete(Object* target);
    static int KillAll(bool complete = false);
    // Some tween on the target is active and not paused.
    static bool IsTweening(Object* target);
    static int TotalPlaying();
};

}  // namespace engine
