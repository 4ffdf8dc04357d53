#pragma once
// Infinite plane: the points p with Dot(normal, p) + distance == 0, normal of unit length.

#include <cmath>

#include "engine/math/Ray.h"
#include "engine/math/Vector.h"

namespace engine {

class Plane {
public:
    Plane() = default;
    Plane(const Vector3& normal, float distance) : normal_(Vec3::Normalized(normal)), distance_(distance) {}
    Plane(const Vector3& normal, const Vector3& point)
        : normal_(Vec3::Normalized(normal)), distance_(-Vec3::Dot(normal_, point)) {}

    const Vector3& normal() const { return normal_; }
    float distance() const { return distance_; }

    // Signed: positive on the side the normal points to.
    float GetDistanceToPoint(const Vector3& point) const { return Vec3::Dot(normal_, point) + distance_; }
    bool GetSide(const Vector3& point) const { return GetDistanceToPoint(point) > 0.0f; }
    Vector3 ClosestPointOnPlane(const Vector3& point) const {
        return point - normal_ * GetDistanceToPoint(point);
    }

    // True when the ray meets the plane ahead of its origin; enter is the distance along it.
    // A ray parallel to the plane gives false and enter 0; one pointing away gives false and the
    // (negative) distance behind its origin.
    bool Raycast(const Ray& ray, float& enter) const {
        const float along = Vec3::Dot(ray.direction(), normal_);
        const float offset = -Vec3::Dot(ray.origin(), normal_) - distance_;
        if (std::fabs(along) < 1e-7f) {
            enter = 0.0f;
            return false;
        }
        enter = offset / along;
        return enter > 0.0f;
    }

private:
    Vector3 normal_{0.0f, 1.0f, 0.0f};
    float distance_ = 0.0f;
};

}  // namespace engine
