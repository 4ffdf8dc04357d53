#pragma once
// Conversions between the engine's glm types and Bullet's. Private to engine/physics.

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

#include <btBulletCollisionCommon.h>

namespace engine::bt {

inline btVector3 vec(const Vector3& v) { return {v.x, v.y, v.z}; }
inline Vector3 vec(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion quat(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion quat(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }
inline btTransform pose(const Vector3& p, const Quaternion& q) { return btTransform(quat(q), vec(p)); }

}  // namespace engine::bt
