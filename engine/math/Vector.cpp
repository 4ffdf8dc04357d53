/*
 * Implements the geometric operations on 3D and 2D vectors as stateless functions. The measuring
 * and blending functions build on the squared length, dot and cross products. Two floors decide
 * when a vector is too short to have a direction: one on length, used to normalise and slerp, and
 * a smaller one for angles and projection. The clamped blends limit t to 0..1, and angles come out
 * in degrees.
 */
#include "engine/math/Vector.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {
namespace {

constexpr float kNormalizeMin = 1e-5f;
// Below this squared length a direction is treated as absent (same floor as the angles use).
constexpr float kSqrLengthMin = 1e-15f;

}  // namespace

namespace Vec3 {

float Magnitude(const Vector3& v) { return std::sqrt(SqrMagnitude(v)); }

Vector3 Normalized(const Vector3& v) {
    const float length = Magnitude(v);
    if (length < kNormalizeMin) return Zero();
    return v / length;
}

float Distance(const Vector3& a, const Vector3& b) { return Magnitude(a - b); }
Vector3 Scale(const Vector3& a, const Vector3& b) { return a * b; }
Vector3 Min(const Vector3& a, const Vector3& b) {
    return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
}
Vector3 Max(const Vector3& a, const Vector3& b) {
    return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
}

// Comparing squares skips the root for short vectors and keeps zero away from the division. With a
// limit of 2, (3, 4, 0) has 25 > 4, so it is scaled by 2 / 5 to (1.2, 1.6, 0).
Vector3 ClampMagnitude(const Vector3& v, float maxLength) {
    const float sqr = SqrMagnitude(v);
    if (sqr <= maxLength * maxLength) return v;
    return v * (maxLength / std::sqrt(sqr));
}

Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }
Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Vector3 Slerp(const Vector3& a, const Vector3& b, float t) {
    t = Mathf::Clamp01(t);
    const float lengthA = Magnitude(a);
    const float lengthB = Magnitude(b);
    // Without two directions there is no angle to follow.
    if (lengthA < kNormalizeMin || lengthB < kNormalizeMin) return LerpUnclamped(a, b, t);
    // Length and direction are blended separately: halfway between lengths 2 and 4 the result has
    // length 3, whatever the angle.
    const float length = Mathf::LerpUnclamped(lengthA, lengthB, t);
    const Vector3 dirA = a / lengthA;
    const Vector3 dirB = b / lengthB;

    const Vector3 cross = Cross(dirA, dirB);
    const float sinAngle = Magnitude(cross);
    const float cosAngle = Dot(dirA, dirB);
    const float angle = std::atan2(sinAngle, cosAngle);
    Vector3 axis;
    if (sinAngle > 1e-6f) {
        axis = cross / sinAngle;
    } else if (cosAngle > 0.0f) {
        // Nearly parallel directions give a cross product too short to yield a reliable axis, and
        // a straight blend is as good over so small an angle.
        return Normalized(LerpUnclamped(dirA, dirB, t)) * length;
    } else {
        // Opposite: any perpendicular axis is valid; prefer world up so horizontal vectors stay
        // horizontal.
        axis = Normalized(Cross(dirA, Cross(Up(), dirA)));
        // A dirA along world up leaves nothing perpendicular, and Normalized then returns exact
        // zero, which is why the equality test works.
        if (SqrMagnitude(axis) == 0.0f) axis = Normalized(Cross(dirA, Cross(Right(), dirA)));
    }
    // axis is perpendicular to dirA, so Rodrigues' formula loses its last term.
    const float turn = angle * t;
    const Vector3 dir = dirA * std::cos(turn) + Cross(axis, dirA) * std::sin(turn);
    return dir * length;
}

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
    const Vector3 delta = target - current;
    const float distance = Magnitude(delta);
    // The zero test also guards the division when the step is negative; such a step moves away
    // from target.
    if (distance == 0.0f || distance <= maxDistanceDelta) return target;
    return current + delta / distance * maxDistanceDelta;
}

float Angle(const Vector3& from, const Vector3& to) {
    const float denominator = std::sqrt(SqrMagnitude(from) * SqrMagnitude(to));
    if (denominator < kSqrLengthMin) return 0.0f;
    // atan2 keeps small angles precise where the arc cosine of a dot near 1 would not.
    return std::atan2(Magnitude(Cross(from, to)), Dot(from, to)) * Mathf::Rad2Deg;
}

// The cross product's side of axis sets the sign: +z to +x about +y gives +90. Sign(0) is +1, so
// opposite vectors give +180.
float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

// Dividing by the squared length lets onNormal have any length: (3, 4, 0) onto (2, 0, 0) is scaled
// by 6 / 4, giving (3, 0, 0).
Vector3 Project(const Vector3& v, const Vector3& onNormal) {
    const float sqr = SqrMagnitude(onNormal);
    if (sqr < kSqrLengthMin) return Zero();
    return onNormal * (Dot(v, onNormal) / sqr);
}

// A normal too short for Project leaves v unchanged.
Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) { return v - Project(v, planeNormal); }

// Needs a unit normal, since nothing here divides by its length: (1, -1, 0) against (0, 1, 0)
// gives (1, 1, 0).
Vector3 Reflect(const Vector3& direction, const Vector3& normal) {
    return direction - 2.0f * Dot(direction, normal) * normal;
}

}  // namespace Vec3

namespace Vec2 {

float Magnitude(const Vector2& v) { return std::sqrt(SqrMagnitude(v)); }

Vector2 Normalized(const Vector2& v) {
    const float length = Magnitude(v);
    if (length < kNormalizeMin) return Zero();
    return v / length;
}

float Distance(const Vector2& a, const Vector2& b) { return Magnitude(a - b); }
Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t) { return a + (b - a) * t; }
Vector2 Lerp(const Vector2& a, const Vector2& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta) {
    const Vector2 delta = target - current;
    const float distance = Magnitude(delta);
    if (distance == 0.0f || distance <= maxDistanceDelta) return target;
    return current + delta / distance * maxDistanceDelta;
}

Vector2 Scale(const Vector2& a, const Vector2& b) { return a * b; }

Vector2 ClampMagnitude(const Vector2& v, float maxLength) {
    const float sqr = SqrMagnitude(v);
    if (sqr <= maxLength * maxLength) return v;
    return v * (maxLength / std::sqrt(sqr));
}

float Angle(const Vector2& from, const Vector2& to) {
    const float denominator = std::sqrt(SqrMagnitude(from) * SqrMagnitude(to));
    if (denominator < kSqrLengthMin) return 0.0f;
    // Rounding can push the quotient just past 1, where acos would return NaN, hence the clamp.
    return std::acos(Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}

// The sign is that of the 2D cross product, so (1, 0) to (0, 1) is +90 and the reverse is -90.
float SignedAngle(const Vector2& from, const Vector2& to) {
    return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
}

}  // namespace Vec2

}  // namespace engine
