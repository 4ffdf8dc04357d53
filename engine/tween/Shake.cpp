/*
 * Turns shake and punch settings into a finished list of offsets and hands it, with the getter and
 * setter, to TweenSystem as an OffsetTrack. The four starters check the functions first, then the
 * numbers, and only then build the path, which is fixed from that moment. Shakes draw their
 * directions from one shared generator, so their paths depend on the order in which shakes are
 * made; punches draw nothing.
 */
#include "engine/tween/Shake.h"

#include "engine/core/Log.h"
#include "engine/math/RandomGenerator.h"
#include "engine/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Its own generator: visual noise must not shift the game's sequence of draws.
RandomGenerator& shakeRandom() {
    static RandomGenerator generator(0);
    return generator;
}
float random01() { return shakeRandom().value(); }
Vector3 randomUnit() { return shakeRandom().onUnitSphere(); }

// Keeps only the axes that may move, so a flat (x, y, 0) shake uses its whole strength in the
// plane.
Vector3 masked(Vector3 v, const Vector3& mask) {
    // Normalizing after the masking gives the remaining axes the full unit length. If the vector
    // had only masked axes, nothing is left and callers test for zero.
    for (int a = 0; a < 3; ++a)
        if (mask[a] == 0.0f) v[a] = 0.0f;
    return Vec3::Normalized(v);
}

// The number of segments, so a path has one point more. Vibrato 10 over 0.5 s gives 5; a duration
// of 0 still gives 2, which leaves one point between the two zero ends. The product is clamped as
// a double, before the cast, so a huge one cannot overflow the int.
int pointCount(float duration, int vibrato) {
    double n = std::round(static_cast<double>(std::max(vibrato, 0)) * std::max(duration, 0.0f));
    return static_cast<int>(std::clamp(n, 2.0, static_cast<double>(kMaxShakePoints)));
}

bool checkArgs(const char* what, float duration, int vibrato) {
    // The negated comparison also catches NaN, which fails every ordering test; infinity needs the
    // second check. Zero is accepted.
    if (!(duration >= 0.0f) || !std::isfinite(duration)) {
        Log::ErrorF("tween: {} duration {} is not a finite number of seconds >= 0; not started", what,
                    duration);
        return false;
    }
    if (vibrato < 0) {
        Log::ErrorF("tween: {} vibrato {} is negative; not started", what, vibrato);
        return false;
    }
    return true;
}

TweenHandle start(detail::OffsetTrack track, float duration) {
    return TweenSystem::instance().create(std::move(track), duration);
}

}  // namespace

// Paths are drawn when a shake is created, so a new seed changes later shakes and not those
// already running.
void SetShakeSeed(uint32_t seed) { shakeRandom().InitState(seed); }

std::vector<Vector3> MakeShakePath(float duration, Vector3 strength, int vibrato, float randomness,
                                   bool fadeOut) {
    const int n = pointCount(duration, vibrato);
    randomness = std::clamp(std::isfinite(randomness) ? randomness : 0.0f, 0.0f, 180.0f);
    std::vector<Vector3> points(static_cast<size_t>(n) + 1, Vector3{0, 0, 0});
    // Leaves before any draw, so a shake without strength does not change the directions of the
    // next one.
    if (strength == Vector3{0, 0, 0}) return points;
    Vector3 dir = masked(randomUnit(), strength);
    // The random direction may lie wholly on masked axes, such as (0, 0, 1) with strength (1, 1,
    // 0). The diagonal always keeps a part on an axis that moves.
    if (dir == Vector3{0, 0, 0}) dir = masked({1, 1, 1}, strength);
    for (int i = 1; i < n; ++i) {
        if (i > 1) {
            Vector3 back = -dir;
            // Crossing with a random vector gives a random axis at right angles to the way back,
            // so the turn tilts by its full angle. A parallel pair gives no axis; the up vector is
            // tried next, and if the way back is vertical too, it is used unturned.
            Vector3 axis = Vec3::Normalized(Vec3::Cross(back, randomUnit()));
            if (axis == Vector3{0, 0, 0}) axis = Vec3::Normalized(Vec3::Cross(back, {0, 1, 0}));
            Vector3 turned =
                axis == Vector3{0, 0, 0} ? back : Quat::AngleAxis(random01() * randomness, axis) * back;
            // The turn can leave the allowed axes, so the result is masked again. With strength on
            // y alone this leaves just up or down, and a turn below 90 degrees keeps the sides
            // alternating. The fallback cannot be zero, since the previous direction was already
            // masked.
            dir = masked(turned, strength);
            if (dir == Vector3{0, 0, 0}) dir = masked(back, strength);
        }
        // With 5 segments the inner points get 0.8, 0.6, 0.4 and 0.2 of the strength.
        float fade = fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(n) : 1.0f;
        points[static_cast<size_t>(i)] = Vec3::Scale(dir, strength) * fade;
    }
    return points;
}

std::vector<Vector3> MakePunchPath(Vector3 punch, float duration, int vibrato, float elasticity) {
    const int n = pointCount(duration, vibrato);
    elasticity = std::clamp(std::isfinite(elasticity) ? elasticity : 1.0f, 0.0f, 1.0f);
    std::vector<Vector3> points(static_cast<size_t>(n) + 1, Vector3{0, 0, 0});
    for (int i = 1; i < n; ++i) {
        // Starts at full size on the first point, unlike the shake's fade. With 5 segments and
        // elasticity 0.5 the factors are 1, -0.375, 0.5 and -0.125, then the closing zero. There
        // are at least 2 segments, so the divisor is never 0.
        float decay = 1.0f - static_cast<float>(i - 1) / static_cast<float>(n - 1);
        bool out = (i & 1) != 0;
        points[static_cast<size_t>(i)] = punch * (out ? decay : -elasticity * decay);
    }
    return points;
}

TweenHandle Shake(std::function<Vector3()> getter, std::function<void(Vector3)> setter, float duration,
                  Vector3 strength, int vibrato, float randomness, bool snapping, bool fadeOut) {
    if (!getter || !setter) {
        Log::Error("tween: Shake needs both a getter and a setter; not started");
        return {};
    }
    if (!checkArgs("Shake", duration, vibrato)) return {};
    detail::OffsetTrack t;
    t.get = std::move(getter);
    t.set = std::move(setter);
    t.points = MakeShakePath(duration, strength, vibrato, randomness, fadeOut);
    TweenHandle h = start(std::move(t), duration);
    // Creation takes just the track and duration, so snapping is set on the record afterwards.
    if (auto* r = TweenSystem::instance().alive(h)) r->snapping = snapping;
    return h;
}

TweenHandle Punch(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 punch,
                  float duration, int vibrato, float elasticity, bool snapping) {
    if (!getter || !setter) {
        Log::Error("tween: Punch needs both a getter and a setter; not started");
        return {};
    }
    if (!checkArgs("Punch", duration, vibrato)) return {};
    detail::OffsetTrack t;
    t.get = std::move(getter);
    t.set = std::move(setter);
    t.points = MakePunchPath(punch, duration, vibrato, elasticity);
    TweenHandle h = start(std::move(t), duration);
    if (auto* r = TweenSystem::instance().alive(h)) r->snapping = snapping;
    return h;
}

TweenHandle ShakeRotation(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter,
                          float duration, Vector3 strength, int vibrato, float randomness, bool fadeOut) {
    if (!getter || !setter) {
        Log::Error("tween: ShakeRotation needs both a getter and a setter; not started");
        return {};
    }
    if (!checkArgs("ShakeRotation", duration, vibrato)) return {};
    detail::OffsetTrack t;
    // Marks the track as one that goes through the rotation functions; get and set stay empty. The
    // path is the same kind of Vector3 list, read as degrees.
    t.rotation = true;
    t.getRotation = std::move(getter);
    t.setRotation = std::move(setter);
    t.points = MakeShakePath(duration, strength, vibrato, randomness, fadeOut);
    return start(std::move(t), duration);
}

TweenHandle PunchRotation(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter,
                          Vector3 punch, float duration, int vibrato, float elasticity) {
    if (!getter || !setter) {
        Log::Error("tween: PunchRotation needs both a getter and a setter; not started");
        return {};
    }
    if (!checkArgs("PunchRotation", duration, vibrato)) return {};
    detail::OffsetTrack t;
    t.rotation = true;
    t.getRotation = std::move(getter);
    t.setRotation = std::move(setter);
    t.points = MakePunchPath(punch, duration, vibrato, elasticity);
    return start(std::move(t), duration);
}

}  // namespace engine
