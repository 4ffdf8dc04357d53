/*
 * Keeps the sphere's radius valid and builds a Bullet sphere shape from it.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/core/Log.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

namespace engine {

void SphereCollider::setRadius(float radius) {
    // Written as !(radius >= 0) so that NaN, for which >= is false, is refused too.
    if (!(radius >= 0) || !std::isfinite(radius)) {
        Log::ErrorF("SphereCollider on '{}': radius {} must be a finite value >= 0", name(), radius);
        return;
    }
    radius_ = radius;
    shapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::createShape(const Vector3& scale) const {
    float s = std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
    return std::make_unique<btSphereShape>(radius_ * s);
}

}  // namespace engine
