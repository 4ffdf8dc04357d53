#pragma once

// Vector types are glm's; the helpers in Vec2/Vec3 add the engine's conventions on top
// (left-handed world, y up, +z forward, +x right; angles in degrees). Comparison with == is
// exact, which is what the game's "equals exactly" and "the zero vector" rules need.

#include <glm/glm.hpp>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Vector2Int = glm::ivec2;
using Vector3Int = glm::ivec3;

namespace Vec3 {

inline Vector3 Zero() { return {0.0f, 0.0f, 0.0f}; }
inline Vector3 One() { return {1.0f, 1.0f, 1.0f}; }
inline Vector3 Up() { return {0.0f, 1.0f, 0.0f}; }
inline Vector3 Down() { return {0.0f, -1.0f, 0.0f}; }
inline Vector3 Forward() { return {0.0f, 0.0f, 1.0f}; }
inline Vector3 Back() { return {0.0f, 0.0f, -1.0f}; }
inline Vector3 Right() { return {1.0f, 0.0f, 0.0f}; }
inline Vector3 Left() { return {-1.0f, 0.0f, 0.0f}; }

inline float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vector3 Cross(const Vector3& a, const Vector3& b) { return glm::cross(a, b); }
inline float SqrMagnitude(const Vector3& v) { return Dot(v, v); }
float Magnitude(const Vector3& v);
// The zero vector when the length is below 1e-5, so callers never divide by (nearly) zero.
Vector3 Normalized(const Vector3& v);
float Distance(const Vector3& a, const Vector3& b);
Vector3 Scale(const Vector3& a, const Vector3& b);
Vector3 Min(const Vector3& a, const Vector3& b);
Vector3 Max(const Vector3& a, const Vector3& b);
Vector3 ClampMagnitude(const Vector3& v, float maxLength);

Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t);
// Direction turns by angle and length changes linearly; t clamped. Opposite directions turn
// about an axis perpendicular to a (about world up when a is horizontal).
Vector3 Slerp(const Vector3& a, const Vector3& b, float t);
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta);

// Unsigned angle in degrees in [0, 180]; 0 when either vector is (nearly) zero.
float Angle(const Vector3& from, const Vector3& to);
// Angle with the sign of the turn about axis (+ when from x to points along axis; + for 0).
float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
// Zero when onNormal is (nearly) zero.
Vector3 Project(const Vector3& v, const Vector3& onNormal);
Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal);
Vector3 Reflect(const Vector3& direction, const Vector3& normal);

}  // namespace Vec3

namespace Vec2 {

inline Vector2 Zero() { return {0.0f, 0.0f}; }
inline Vector2 One() { return {1.0f, 1.0f}; }
inline Vector2 Up() { return {0.0f, 1.0f}; }
inline Vector2 Down() { return {0.0f, -1.0f}; }
inline Vector2 Right() { return {1.0f, 0.0f}; }
inline Vector2 Left() { return {-1.0f, 0.0f}; }

inline float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
inline float SqrMagnitude(const Vector2& v) { return Dot(v, v); }
float Magnitude(const Vector2& v);
// The zero vector when the length is below 1e-5.
Vector2 Normalized(const Vector2& v);
float Distance(const Vector2& a, const Vector2& b);
Vector2 Lerp(const Vector2& a, const Vector2& b, float t);
Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t);
Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta);
Vector2 Scale(const Vector2& a, const Vector2& b);
Vector2 ClampMagnitude(const Vector2& v, float maxLength);
// Arc cosine of the clamped normalised dot, in degrees; 0 when the length product is < 1e-15.
float Angle(const Vector2& from, const Vector2& to);
// Positive when the turn from -> to is counter-clockwise (x towards y); + for 0.
float SignedAngle(const Vector2& from, const Vector2& to);

}  // namespace Vec2

}  // namespace engine
