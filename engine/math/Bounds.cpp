/*
 * Grows, queries and ray-tests an axis-aligned box. Changes made through corners go through
 * SetMinMax, which turns them back into centre and extents, while the queries work the corners out
 * again from those two. The setters keep the extents from going negative, so min() stays at or
 * below max(), as the comparisons and clamps need.
 */
#include "engine/math/Bounds.h"

#include <cmath>
#include <limits>
#include <utility>

#include "engine/math/Mathf.h"

namespace engine {

Bounds::Bounds(const Vector3& center, const Vector3& size) : center_(center) { setSize(size); }

Bounds Bounds::FromMinMax(const Vector3& min, const Vector3& max) {
    Bounds b;
    b.SetMinMax(min, max);
    return b;
}

// A size of (-4, 2, 2) arrives here halved as (-2, 1, 1) and is stored as (2, 1, 1).
void Bounds::setExtents(const Vector3& extents) { extents_ = glm::abs(extents); }

void Bounds::SetMinMax(const Vector3& min, const Vector3& max) {
    const Vector3 lo = Vec3::Min(min, max);
    const Vector3 hi = Vec3::Max(min, max);
    extents_ = (hi - lo) * 0.5f;
    center_ = lo + extents_;
}

// A default box is a point at the origin, not an empty set, so growing one keeps the origin
// inside. To gather points, start from FromMinMax with the first point as both corners.
void Bounds::Encapsulate(const Vector3& point) {
    SetMinMax(Vec3::Min(min(), point), Vec3::Max(max(), point));
}

void Bounds::Encapsulate(const Bounds& bounds) {
    SetMinMax(Vec3::Min(min(), bounds.min()), Vec3::Max(max(), bounds.max()));
}

void Bounds::Expand(float amount) {
    // Shrinking stops at an empty box rather than turning it inside out.
    extents_ = Vec3::Max(extents_ + Vector3(amount * 0.5f), Vec3::Zero());
}

bool Bounds::Contains(const Vector3& point) const {
    const Vector3 lo = min();
    const Vector3 hi = max();
    return point.x >= lo.x && point.x <= hi.x && point.y >= lo.y && point.y <= hi.y && point.z >= lo.z &&
           point.z <= hi.z;
}

Vector3 Bounds::ClosestPoint(const Vector3& point) const {
    const Vector3 lo = min();
    const Vector3 hi = max();
    return {Mathf::Clamp(point.x, lo.x, hi.x), Mathf::Clamp(point.y, lo.y, hi.y),
            Mathf::Clamp(point.z, lo.z, hi.z)};
}

// Gives 0 for a point inside, because ClosestPoint then returns the point itself.
float Bounds::SqrDistance(const Vector3& point) const {
    return Vec3::SqrMagnitude(ClosestPoint(point) - point);
}

bool Bounds::Intersects(const Bounds& other) const {
    const Vector3 lo = min(), hi = max(), otherLo = other.min(), otherHi = other.max();
    return lo.x <= otherHi.x && hi.x >= otherLo.x && lo.y <= otherHi.y && hi.y >= otherLo.y &&
           lo.z <= otherHi.z && hi.z >= otherLo.z;
}

// Each axis gives the stretch of the ray between its two faces; the ray hits when all three
// stretches share some part.
bool Bounds::IntersectRay(const Ray& ray, float& distance) const {
    distance = 0.0f;
    const Vector3 lo = min();
    const Vector3 hi = max();
    float enter = 0.0f;  // the ray starts at its origin: nothing behind it counts
    float leave = std::numeric_limits<float>::infinity();
    for (int axis = 0; axis < 3; ++axis) {
        const float origin = ray.origin()[axis];
        const float dir = ray.direction()[axis];
        // Handled apart because an origin exactly on a face would give 0 / 0, which is NaN.
        if (dir == 0.0f) {
            // Parallel to this pair of faces: inside the slab for ever, or never.
            if (origin < lo[axis] || origin > hi[axis]) return false;
            continue;
        }
        float t0 = (lo[axis] - origin) / dir;
        float t1 = (hi[axis] - origin) / dir;
        // A ray heading the negative way meets the high face first: origin 5, direction -1 and
        // faces 0 and 2 give 5 and 3, swapped to enter at 3 and leave at 5.
        if (t0 > t1) std::swap(t0, t1);
        enter = Mathf::Max(enter, t0);
        leave = Mathf::Min(leave, t1);
        // This also rejects a box wholly behind the origin, where leave is negative and enter is
        // at least 0.
        if (enter > leave) return false;
    }
    distance = enter;
    return true;
}

bool Bounds::IntersectRay(const Ray& ray) const {
    float distance = 0.0f;
    return IntersectRay(ray, distance);
}

}  // namespace engine
