#pragma once
// A half-line from an origin along a unit direction.

#include "engine/math/Vector.h"

namespace engine {

class Ray {
public:
    Ray() = default;
    // The direction is normalised; a (nearly) zero one stays zero, so every point is the origin.
    Ray(const Vector3& origin, const Vector3& direction)
        : origin_(origin), direction_(Vec3::Normalized(direction)) {}

    const Vector3& origin() const { return origin_; }
    const Vector3& direction() const { return direction_; }
    void setOrigin(const Vector3& origin) { origin_ = origin; }
    void setDirection(const Vector3& direction) { direction_ = Vec3::Normalized(direction); }

    Vector3 GetPoint(float distance) const { return origin_ + direction_ * distance; }

private:
    Vector3 origin_{0.0f, 0.0f, 0.0f};
    Vector3 direction_{0.0f, 0.0f, 1.0f};
};

}  // namespace engine
