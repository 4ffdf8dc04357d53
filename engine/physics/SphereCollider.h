#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// The radius scales with the largest absolute component of the world scale.
class SphereCollider : public Collider {
public:
    ColliderKind kind() const override { return ColliderKind::Sphere; }
    float radius() const { return radius_; }
    // A negative radius is an error (logged, radius unchanged).
    void setRadius(float radius);

protected:
    std::unique_ptr<btCollisionShape> createShape(const Vector3& scale) const override;

private:
    float radius_ = 0.5f;
};

}  // namespace engine
