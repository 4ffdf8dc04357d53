#pragma once

// Scalar helpers with the conventions the game's code was written against: angles in degrees,
// Sign(0) == +1, Lerp clamps t, rounding half to even, float-to-int conversions that saturate.

#include <cmath>
#include <initializer_list>
#include <limits>

namespace engine::Mathf {

inline constexpr float PI = 3.14159265358979f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 57.29578f;
// The smallest positive float (a denormal), not the machine epsilon.
inline constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
inline constexpr float Infinity = std::numeric_limits<float>::infinity();
inline constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();

inline float Abs(float f) { return std::fabs(f); }
// INT_MIN has no positive counterpart; it saturates to INT_MAX.
inline int Abs(int v) {
    return v == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max() : (v < 0 ? -v : v);
}
inline float Min(float a, float b) { return a < b ? a : b; }
inline float Max(float a, float b) { return a > b ? a : b; }
inline int Min(int a, int b) { return a < b ? a : b; }
inline int Max(int a, int b) { return a > b ? a : b; }
// An empty list gives 0.
float Min(std::initializer_list<float> values);
float Max(std::initializer_list<float> values);

inline float Sqrt(float f) { return std::sqrt(f); }
inline float Sin(float radians) { return std::sin(radians); }
inline float Cos(float radians) { return std::cos(radians); }
inline float Tan(float radians) { return std::tan(radians); }
inline float Asin(float f) { return std::asin(f); }
inline float Acos(float f) { return std::acos(f); }
inline float Atan(float f) { return std::atan(f); }
inline float Atan2(float y, float x) { return std::atan2(y, x); }
inline float Pow(float f, float p) { return std::pow(f, p); }
inline float Exp(float f) { return std::exp(f); }
inline float Log(float f) { return std::log(f); }
inline float Log10(float f) { return std::log10(f); }
inline float Floor(float f) { return std::floor(f); }
inline float Ceil(float f) { return std::ceil(f); }

// Half-way cases go to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
float Round(float f);
// NaN gives 0; values beyond the int range give INT_MIN or INT_MAX.
int FloorToInt(float f);
int CeilToInt(float f);
int RoundToInt(float f);

// +1 for zero and positive values, -1 otherwise.
inline float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }

// Tests min first, then max, so an inverted range gives min (never undefined like std::clamp).
inline float Clamp(float value, float min, float max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}
inline int Clamp(int value, int min, int max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}
inline float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
inline float Lerp(float a, float b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }
// 0 when a == b.
float InverseLerp(float a, float b, float value);
float SmoothStep(float from, float to, float t);

// t wrapped into [0, length]; a length that is not positive and finite gives 0.
float Repeat(float t, float length);
float PingPong(float t, float length);
// Shortest signed difference target - current, in (-180, 180].
float DeltaAngle(float current, float target);
float LerpAngle(float a, float b, float t);
float MoveTowards(float current, float target, float maxDelta);
float MoveTowardsAngle(float current, float target, float maxDelta);

// Relative tolerance of 1e-6 of the larger magnitude, with a floor of a few denormals.
bool Approximately(float a, float b);

}  // namespace engine::Mathf
