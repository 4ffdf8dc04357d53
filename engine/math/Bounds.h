#pragma once
// Axis-aligned box stored as centre and half-size (extents), as renderers and colliders report
// their world bounds. Faces count as inside for Contains and Intersects.

#include "engine/math/Ray.h"
#include "engine/math/Vector.h"

namespace engine {

class Bounds {
public:
    Bounds() = default;
    // A negative size component is taken by its magnitude.
    Bounds(const Vector3& center, const Vector3& size);
    static Bounds FromMinMax(const Vector3& min, const Vector3& max);

    const Vector3& center() const { return center_; }
    const Vector3& extents() const { return extents_; }
    Vector3 size() const { return extents_ * 2.0f; }
    Vector3 min() const { return center_ - extents_; }
    Vector3 max() const { return center_ + extents_; }

    void setCenter(const Vector3& center) { center_ = center; }
    void setExtents(const Vector3& extents);
    void setSize(const Vector3& size) { setExtents(size * 0.5f); }
    // The corners are taken component-wise, so swapped corners give the same box.
    void SetMinMax(const Vector3& min, const Vector3& max);

    // Grow to include the point or the box.
    void Encapsulate(const Vector3& point);
    void Encapsulate(const Bounds& bounds);
    // Grow the size by amount on every axis (half of it on each side).
    void Expand(float amount);

    bool Contains(const Vector3& point) const;
    // The point itself when inside, else the nearest point of the surface.
    Vector3 ClosestPoint(const Vector3& point) const;
    float SqrDistance(const Vector3& point) const;
    bool Intersects(const Bounds& other) const;
    // True when the ray meets the box; distance is how far along the ray it enters, 0 when the
    // origin is inside. On false, distance is 0.
    bool IntersectRay(const Ray& ray, float& distance) const;
    bool IntersectRay(const Ray& ray) const;

    friend bool operator==(const Bounds&, const Bounds&) = default;

private:
    Vector3 center_{0.0f, 0.0f, 0.0f};
    Vector3 extents_{0.0f, 0.0f, 0.0f};
};

}  // namespace engine
