#include "engine/physics/BoxCollider.h"

#include "engine/core/Log.h"

#include <btBulletCollisionCommon.h>

#include <cmath>

namespace engine {

void BoxCollider::setSize(const Vector3& size) {
    if (!(size.x >= 0 && size.y >= 0 && size.z >= 0)) {
        Log::ErrorF("BoxCollider on '{}': size ({}, {}, {}) has a negative or invalid component", name(),
                    size.x, size.y, size.z);
        return;
    }
    size_ = size;
    shapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::createShape(const Vector3& scale) const {
    btVector3 half(std::abs(size_.x * scale.x) * 0.5f, std::abs(size_.y * scale.y) * 0.5f,
                   std::abs(size_.z * scale.z) * 0.5f);
    // Bullet keeps the outer size but rounds corners by the margin; thin boxes need a thinner one.
    auto shape = std::make_unique<btBoxShape>(half);
    float smallest = std::fmin(half.x(), std::fmin(half.y(), half.z()));
    if (smallest < shape->getMargin()) shape->setMargin(smallest);
    return shape;
}

}  // namespace engine
