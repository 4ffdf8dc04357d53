/*
 * Packs a getter, a setter and an end value into a typed ValueTrack and gives it to TweenSystem,
 * which owns and runs the tween. The overloads of To differ only in the value type and share one
 * template. The remaining functions forward to the same system, which finds tweens by their
 * target.
 */
#include "engine/tween/Tween.h"

#include "engine/core/Log.h"
#include "engine/tween/TweenSystem.h"

namespace engine {

namespace {
// An empty std::function would throw when called, so it is refused here, with an inactive handle
// as the result. The getter is not called yet.
template <class T>
TweenHandle make(std::function<T()> getter, std::function<void(T)> setter, T endValue, float duration) {
    if (!getter || !setter) {
        Log::Error("tween: To needs both a getter and a setter; no tween created");
        return {};
    }
    detail::ValueTrack<T> track;
    track.get = std::move(getter);
    track.set = std::move(setter);
    track.end = endValue;
    return TweenSystem::instance().create(std::move(track), duration);
}
}  // namespace

TweenHandle Tween::To(std::function<float()> g, std::function<void(float)> s, float end, float duration) {
    return make(std::move(g), std::move(s), end, duration);
}
TweenHandle Tween::To(std::function<Vector2()> g, std::function<void(Vector2)> s, Vector2 end,
                      float duration) {
    return make(std::move(g), std::move(s), end, duration);
}
TweenHandle Tween::To(std::function<Vector3()> g, std::function<void(Vector3)> s, Vector3 end,
                      float duration) {
    return make(std::move(g), std::move(s), end, duration);
}
TweenHandle Tween::To(std::function<Vector4()> g, std::function<void(Vector4)> s, Vector4 end,
                      float duration) {
    return make(std::move(g), std::move(s), end, duration);
}
TweenHandle Tween::To(std::function<Color()> g, std::function<void(Color)> s, Color end, float duration) {
    return make(std::move(g), std::move(s), end, duration);
}
TweenHandle Tween::To(std::function<Quaternion()> g, std::function<void(Quaternion)> s, Quaternion end,
                      float duration) {
    // The one overload that changes its end value: spherical blending works on unit quaternions,
    // so a length of 2 is brought down to 1 first.
    return make(std::move(g), std::move(s), Quat::Normalize(end), duration);
}

// A tween made by To has no target until SetTarget is called on its handle, so until then only
// KillAll reaches it from here.
int Tween::Kill(Object* target, bool complete) { return TweenSystem::instance().kill(target, complete); }
int Tween::Complete(Object* target) { return TweenSystem::instance().complete(target); }
int Tween::KillAll(bool complete) { return TweenSystem::instance().killAll(complete); }
bool Tween::IsTweening(Object* target) { return TweenSystem::instance().isTweening(target); }
int Tween::TotalPlaying() { return TweenSystem::instance().totalPlaying(); }

}  // namespace engine
