/*
 * Keeps a capsule's radius, height and axis, and builds the matching Bullet shape from them at a
 * given scale. Each setter rejects bad input before touching its field, and calls shapeChanged()
 * only after storing a new value.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/core/Log.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

namespace engine {

void CapsuleCollider::setRadius(float radius) {
    if (!(radius >= 0) || !std::isfinite(radius)) {
        Log::ErrorF("CapsuleCollider on '{}': radius {} must be a finite value >= 0", name(), radius);
        return;
    }
    radius_ = radius;
    shapeChanged();
}

void CapsuleCollider::setHeight(float height) {
    if (!(height >= 0) || !std::isfinite(height)) {
        Log::ErrorF("CapsuleCollider on '{}': height {} must be a finite value >= 0", name(), height);
        return;
    }
    height_ = height;
    shapeChanged();
}

void CapsuleCollider::setDirection(int direction) {
    if (direction < 0 || direction > 2) {
        Log::ErrorF("CapsuleCollider on '{}': direction {} is not 0 (x), 1 (y) or 2 (z)", name(), direction);
        return;
    }
    direction_ = direction;
    shapeChanged();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::createShape(const Vector3& scale) const {
    Vector3 s{std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)};
    float axisScale = s[direction_];
    // The modulo picks the two axes other than direction_: for 1 (y) they are 2 and 0.
    float radiusScale = std::max(s[(direction_ + 1) % 3], s[(direction_ + 2) % 3]);
    float r = radius_ * radiusScale;
    // Bullet wants the length without the caps. Radius 0.5, height 2 along y and scale (1, 3, 2)
    // give r = 1 and 6 - 2 = 4; a capsule too short for its caps gets 0, a sphere.
    float cylinder = std::max(0.0f, height_ * axisScale - 2.0f * r);
    switch (direction_) {
        case 0: return std::make_unique<btCapsuleShapeX>(r, cylinder);
        case 2: return std::make_unique<btCapsuleShapeZ>(r, cylinder);
        default: return std::make_unique<btCapsuleShape>(r, cylinder);
    }
}

}  // namespace engine
