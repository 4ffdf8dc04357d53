/*
 * Provides scalar float helpers for rounding, wrapping, interpolation, angles in degrees and
 * stepping towards a target. The conversions to int all end in SaturatingToInt, and the angle
 * functions rest on DeltaAngle, which itself rests on Repeat. Angle results are not wrapped back
 * into one turn.
 */
#include "engine/math/Mathf.h"

namespace engine::Mathf {
namespace {

// Casting a float that does not fit in an int is undefined behaviour, so those cases are answered
// before the cast.
int SaturatingToInt(float f) {
    if (std::isnan(f)) return 0;
    // 2^31 is exactly representable; anything at or above it does not fit.
    if (f >= 2147483648.0f) return std::numeric_limits<int>::max();
    // Strictly less, because -2^31 itself fits.
    if (f < -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(f);
}

}  // namespace

float Min(std::initializer_list<float> values) {
    if (values.size() == 0) return 0.0f;
    float m = *values.begin();
    for (float v : values) m = Min(m, v);
    return m;
}

float Max(std::initializer_list<float> values) {
    if (values.size() == 0) return 0.0f;
    float m = *values.begin();
    for (float v : values) m = Max(m, v);
    return m;
}

float Round(float f) {
    if (!std::isfinite(f)) return f;
    // Not std::nearbyint: that depends on the current rounding mode, which any library may change.
    const float lower = std::floor(f);
    const float diff = f - lower;  // exact for floats
    if (diff > 0.5f) return lower + 1.0f;
    if (diff < 0.5f) return lower;
    // An exact half goes to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2.
    return std::fmod(lower, 2.0f) == 0.0f ? lower : lower + 1.0f;
}

int FloorToInt(float f) { return SaturatingToInt(std::floor(f)); }
int CeilToInt(float f) { return SaturatingToInt(std::ceil(f)); }
int RoundToInt(float f) { return SaturatingToInt(Round(f)); }

float InverseLerp(float a, float b, float value) {
    if (a == b) return 0.0f;
    return Clamp01((value - a) / (b - a));
}

float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

float Repeat(float t, float length) {
    // Written as a negated comparison so that a NaN length is caught too.
    if (!(length > 0.0f) || !std::isfinite(length) || !std::isfinite(t)) return 0.0f;
    // Floor makes negative values wrap upwards: -30 with length 360 gives 330. The clamp catches
    // rounding that lands just outside the range.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    // With length 5, t = 7 stays 7 in the doubled range and gives 5 - 2 = 3, on the way back down.
    return length - std::fabs(t - length);
}

float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    // Takes the shorter way round: from 10 to 350 is 340, so -20. Exactly 180 stays positive.
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float MoveTowards(float current, float target, float maxDelta) {
    // Returning the target when it is within reach prevents overshooting; a negative maxDelta
    // moves away from it.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

float MoveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    // Aims at the equivalent of target nearest to current: from 350 towards 10 by 5 heads for 370
    // and gives 355.
    return MoveTowards(current, current + delta, maxDelta);
}

bool Approximately(float a, float b) {
    // The tolerance grows with the inputs. The second term lets two zeros match, since 0 < 0 is
    // false.
    return std::fabs(b - a) < Max(1e-6f * Max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}

}  // namespace engine::Mathf
