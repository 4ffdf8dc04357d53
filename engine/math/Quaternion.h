#pragma once

// Rotations are glm quaternions. Beware glm's constructor order: Quaternion(w, x, y, z).
// Conventions: left-handed world (y up, +z forward, +x right), angles in degrees, positive angles
// turn by the left-hand rule seen along the axis, so Euler(0, 90, 0) turns +z to +x and
// Euler(90, 0, 0) pitches +z down to -y. Euler angles apply z first, then x, then y.

#include <glm/gtc/quaternion.hpp>

#include "engine/math/Vector.h"

namespace engine {

using Quaternion = glm::quat;

namespace Quat {

inline Quaternion Identity() { return {1.0f, 0.0f, 0.0f, 0.0f}; }

// q = qy * qx * qz: roll about z, then pitch about x, then yaw about y.
Quaternion Euler(float x, float y, float z);
Quaternion Euler(const Vector3& degrees);
// Each angle in [0, 360), with x read from [-90, 90] (so pitches above 90 come back as a flipped
// yaw and roll). Euler(EulerAngles(q)) rebuilds q. At and near x = +-90 the roll is reported as 0
// whenever it cannot be told apart from 0 at float precision, so a pole-facing rotation built
// with no roll reads back with no roll instead of a random yaw/roll split.
Vector3 EulerAngles(const Quaternion& q);

Quaternion AngleAxis(float degrees, const Vector3& axis);
// Angle in [0, 180] (the axis flips instead of the angle passing 180); the identity gives 0 about
// +x.
void ToAngleAxis(const Quaternion& q, float& degrees, Vector3& axis);

// Turns +z to forward and +y as close to up as possible. A zero or non-finite forward gives the
// identity; a forward parallel to up (or a zero up) gives the shortest arc from +z to forward.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vec3::Up());
// Shortest arc. Opposite directions turn 180 degrees about world up when from is horizontal,
// otherwise about the part of world up (or +x) perpendicular to from.
Quaternion FromToRotation(const Vector3& from, const Vector3& to);

// Shortest path (the sign of b is flipped when the dot is negative).
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
// Component-wise, t clamped, normalised. Like Slerp it flips b's sign on a negative dot: q and -q
// are the same rotation, and without the flip the blend would take the long way round (or pass
// through a zero quaternion halfway between q and -q).
Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
// Turns by at most maxDegrees, never overshooting to; a negative step turns away, stopping at the
// opposite rotation.
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);

// Angle in degrees in [0, 180] between two rotations.
float Angle(const Quaternion& a, const Quaternion& b);
// The identity for a zero quaternion, which has no inverse.
Quaternion Inverse(const Quaternion& q);
float Dot(const Quaternion& a, const Quaternion& b);
// The identity for a (nearly) zero quaternion.
Quaternion Normalize(const Quaternion& q);
inline Vector3 Rotate(const Quaternion& q, const Vector3& v) { return q * v; }

}  // namespace Quat
}  // namespace engine
