#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    ColliderKind kind() const override { return ColliderKind::Box; }
    Vector3 size() const { return size_; }
    // Negative components are an error (logged, size unchanged).
    void setSize(const Vector3& size);

protected:
    std::unique_ptr<btCollisionShape> createShape(const Vector3& scale) const override;

private:
    Vector3 size_{1, 1, 1};
};

}  // namespace engine
