#include "engine/math/Quaternion.h"

#include <cmath>

#include "engine/math/Mathf.h"

// glm's quaternion-times-vector is the usual q v q*, whose positive angles follow the right-hand
// rule in a right-handed frame. Read in this left-handed frame the same numbers turn by the
// left-hand rule, so the engine's conventions need no sign change: AngleAxis(90, up) turns +z to
// +x exactly as glm::angleAxis does. The work is done in double and rounded once at the end.

namespace engine::Quat {
namespace {

using DQuat = glm::dquat;
using DVec3 = glm::dvec3;

constexpr double kDeg2Rad = 3.14159265358979323846 / 180.0;
constexpr double kRad2Deg = 180.0 / 3.14159265358979323846;
// A float quaternion carries about 1e-7 of rounding per component; below this a rotation part is
// indistinguishable from none.
constexpr double kFloatNoise = 1e-6;
// Slerp falls back to a normalised lerp when the two are this close: sin(angle) is too small to
// divide by.
constexpr double kSlerpLinearDot = 0.9995;

DQuat ToDouble(const Quaternion& q) { return DQuat(q.w, q.x, q.y, q.z); }
Quaternion ToFloat(const DQuat& q) {
    return Quaternion(static_cast<float>(q.w), static_cast<float>(q.x), static_cast<float>(q.y),
                      static_cast<float>(q.z));
}
DVec3 ToDouble(const Vector3& v) { return DVec3(v.x, v.y, v.z); }

DQuat NormalizeD(const DQuat& q) {
    const double length = std::sqrt(glm::dot(q, q));
    if (!(length > kFloatNoise) || !std::isfinite(length)) return DQuat(1.0, 0.0, 0.0, 0.0);
    return q / length;
}

DQuat AxisTurn(double radians, const DVec3& unitAxis) {
    const double half = radians * 0.5;
    const double s = std::sin(half);
    return DQuat(std::cos(half), unitAxis.x * s, unitAxis.y * s, unitAxis.z * s);
}

bool IsFinite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Degrees in [0, 360). The float rounding of a tiny negative angle plus 360 is 360 itself, which
// must read as 0.
float WrapDegrees(double degrees) {
    double wrapped = std::fmod(degrees, 360.0);
    if (wrapped < 0.0) wrapped += 360.0;
    const float f = static_cast<float>(wrapped);
    return f >= 360.0f ? 0.0f : f + 0.0f;  // + 0 turns -0 into +0
}

// Rotation taking unit vector a to unit vector b along the shortest arc.
DQuat ShortestArc(const DVec3& a, const DVec3& b) {
    const DVec3 cross = glm::cross(a, b);
    const double dot = glm::dot(a, b);
    if (dot < 0.0 && glm::length(cross) < kFloatNoise) {
        // Opposite: every perpendicular axis is a shortest arc. World up keeps a horizontal
        // direction horizontal while it turns.
        DVec3 axis = DVec3(0.0, 1.0, 0.0) - a * a.y;
        if (glm::length(axis) < kFloatNoise) axis = DVec3(1.0, 0.0, 0.0) - a * a.x;
        axis = glm::normalize(axis);
        return DQuat(0.0, axis.x, axis.y, axis.z);
    }
    // Half-way quaternion: (1 + cos, sin * axis) normalised is the rotation by the full angle.
    return NormalizeD(DQuat(1.0 + dot, cross.x, cross.y, cross.z));
}

DQuat SlerpD(DQuat a, DQuat b, double t) {
    a = NormalizeD(a);
    b = NormalizeD(b);
    double dot = glm::dot(a, b);
    if (dot < 0.0) {
        b = -b;
        dot = -dot;
    }
    if (dot > kSlerpLinearDot) return NormalizeD(a + (b - a) * t);
    const double angle = std::acos(dot);
    const double sinAngle = std::sin(angle);
    const double wa = std::sin((1.0 - t) * angle) / sinAngle;
    const double wb = std::sin(t * angle) / sinAngle;
    return NormalizeD(a * wa + b * wb);
}

// Rotation angle in radians, in [0, pi], of the turn from a to b.
double AngleD(const DQuat& a, const DQuat& b) {
    const DQuat r = glm::conjugate(NormalizeD(a)) * NormalizeD(b);
    // atan2 of the vector part stays precise for small angles, where acos(w) does not.
    const double sinHalf = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
    return 2.0 * std::atan2(sinHalf, std::fabs(r.w));
}

}  // namespace

Quaternion Euler(float x, float y, float z) {
    const DQuat qx = AxisTurn(x * kDeg2Rad, DVec3(1.0, 0.0, 0.0));
    const DQuat qy = AxisTurn(y * kDeg2Rad, DVec3(0.0, 1.0, 0.0));
    const DQuat qz = AxisTurn(z * kDeg2Rad, DVec3(0.0, 0.0, 1.0));
    return ToFloat(qy * qx * qz);
}

Quaternion Euler(const Vector3& degrees) { return Euler(degrees.x, degrees.y, degrees.z); }

Vector3 EulerAngles(const Quaternion& q) {
    const DQuat n = NormalizeD(ToDouble(q));
    const double w = n.w, x = n.x, y = n.y, z = n.z;
    // Entries of the rotation matrix R = Ry(yaw) * Rx(pitch) * Rz(roll), row-major names:
    //   R10 = cos(p) sin(r), R11 = cos(p) cos(r), R12 = -sin(p)
    //   column 0 of R * Rz(-roll) = (cos(yaw), 0, -sin(yaw))
    const double r00 = 1.0 - 2.0 * (y * y + z * z);
    const double r01 = 2.0 * (x * y - w * z);
    const double r10 = 2.0 * (x * y + w * z);
    const double r11 = 1.0 - 2.0 * (x * x + z * z);
    const double r12 = 2.0 * (y * z - w * x);
    const double r20 = 2.0 * (x * z - w * y);
    const double r21 = 2.0 * (y * z + w * x);

    const double cosPitch = std::hypot(r10, r11);
    const double pitch = std::atan2(-r12, cosPitch);
    double roll = std::atan2(r10, r11);
    // The roll is only known to about noise / cos(pitch); towards the poles that covers any roll
    // at all, and reporting 0 there keeps yaw + roll from splitting at random between reads.
    if (std::fabs(roll) * cosPitch < kFloatNoise) roll = 0.0;
    // Yaw from what remains once the chosen roll is undone: well conditioned at every pitch, and
    // consistent with the roll, so Euler() of the result rebuilds q.
    const double cr = std::cos(roll), sr = std::sin(roll);
    const double yaw = std::atan2(-(cr * r20 - sr * r21), cr * r00 - sr * r01);
    return {WrapDegrees(pitch * kRad2Deg), WrapDegrees(yaw * kRad2Deg), WrapDegrees(roll * kRad2Deg)};
}

Quaternion AngleAxis(float degrees, const Vector3& axis) {
    const DVec3 a = ToDouble(axis);
    const double length = glm::length(a);
    if (!(length > 0.0) || !std::isfinite(length)) return Identity();
    return ToFloat(AxisTurn(degrees * kDeg2Rad, a / length));
}

void ToAngleAxis(const Quaternion& q, float& degrees, Vector3& axis) {
    DQuat n = NormalizeD(ToDouble(q));
    if (n.w < 0.0) n = -n;  // the same rotation, with an angle of at most 180
    const double sinHalf = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    if (sinHalf < 1e-12) {
        degrees = 0.0f;
        axis = Vec3::Right();
        return;
    }
    degrees = static_cast<float>(2.0 * std::atan2(sinHalf, n.w) * kRad2Deg);
    axis = Vector3(static_cast<float>(n.x / sinHalf), static_cast<float>(n.y / sinHalf),
                   static_cast<float>(n.z / sinHalf));
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    if (!IsFinite(forward) || !IsFinite(up)) return Identity();
    const DVec3 f = ToDouble(forward);
    const double fLength = glm::length(f);
    if (fLength < 1e-12) return Identity();
    const DVec3 fn = f / fLength;
    const DVec3 u = ToDouble(up);
    const double uLength = glm::length(u);
    const DVec3 right = uLength > 0.0 ? glm::cross(u / uLength, fn) : DVec3(0.0);
    const double rightLength = glm::length(right);
    if (rightLength < kFloatNoise) return ToFloat(ShortestArc(DVec3(0.0, 0.0, 1.0), fn));
    const DVec3 rn = right / rightLength;
    const DVec3 un = glm::cross(fn, rn);
    // Columns are the images of +x, +y and +z.
    return ToFloat(NormalizeD(glm::quat_cast(glm::dmat3(rn, un, fn))));
}

Quaternion FromToRotation(const Vector3& from, const Vector3& to) {
    if (!IsFinite(from) || !IsFinite(to)) return Identity();
    const DVec3 a = ToDouble(from);
    const DVec3 b = ToDouble(to);
    const double la = glm::length(a);
    const double lb = glm::length(b);
    if (la < 1e-12 || lb < 1e-12) return Identity();
    return ToFloat(ShortestArc(a / la, b / lb));
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    return ToFloat(SlerpD(ToDouble(a), ToDouble(b), t));
}

Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    const DQuat da = ToDouble(a);
    DQuat db = ToDouble(b);
    if (glm::dot(da, db) < 0.0) db = -db;
    return ToFloat(NormalizeD(da + (db - da) * static_cast<double>(t)));
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    const double angle = AngleD(ToDouble(from), ToDouble(to)) * kRad2Deg;
    if (angle == 0.0) return to;
    // Slerp's parameter scales the angle to `to` linearly: at t the rest is (1 - t) * angle, and
    // no rotation is more than 180 degrees away, which bounds a backward step.
    double t = maxDegrees / angle;
    if (t > 1.0) t = 1.0;
    const double farthest = 1.0 - 180.0 / angle;
    if (t < farthest) t = farthest;
    return ToFloat(SlerpD(ToDouble(from), ToDouble(to), t));
}

float Angle(const Quaternion& a, const Quaternion& b) {
    return static_cast<float>(AngleD(ToDouble(a), ToDouble(b)) * kRad2Deg);
}

Quaternion Inverse(const Quaternion& q) {
    const float sqrLength = Dot(q, q);
    if (!(sqrLength > 0.0f) || !std::isfinite(sqrLength)) return Identity();
    return glm::conjugate(q) / sqrLength;
}

float Dot(const Quaternion& a, const Quaternion& b) { return a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z; }

Quaternion Normalize(const Quaternion& q) { return ToFloat(NormalizeD(ToDouble(q))); }

}  // namespace engine::Quat
