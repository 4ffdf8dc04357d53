/*
 * Turns a circle's stored radius and offset into the world-space centre and radius that the
 * overlap test in Collider2D reads.
 */
#include "engine/physics/CircleCollider2D.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
Vector2 xy(const Vector3& v) { return {v.x, v.y}; }
}  // namespace

void CircleCollider2D::setRadius(float radius) {
    if (!(radius >= 0) || !std::isfinite(radius)) {
        Log::ErrorF("CircleCollider2D on '{}': radius {} must be a finite value >= 0", name(), radius);
        return;
    }
    radius_ = radius;
}

void CircleCollider2D::worldShape(std::vector<Vector2>& corners, Vector2& centre, float& radius) const {
    const Transform* t = transform();
    Vector3 s = t->lossyScale();
    corners.clear();
    centre = xy(t->TransformPoint({offset().x, offset().y, 0}));
    // The larger of the x and y factors wins, so the shape stays a circle: 0.5 at scale (2, -3, 1)
    // gives 1.5.
    radius = radius_ * std::max(std::abs(s.x), std::abs(s.y));
}

}  // namespace engine
