#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// `height` is the whole length including both caps (at least 2 x radius is used); `direction`
// picks the local axis: 0 = x, 1 = y, 2 = z. The radius scales with the largest of the two
// other axes' scales, the height with the axis' own scale.
class CapsuleCollider : public Collider {
public:
    ColliderKind kind() const override { return ColliderKind::Capsule; }
    float radius() const { return radius_; }
    void setRadius(float radius);
    float height() const { return height_; }
    void setHeight(float height);
    int direction() const { return direction_; }
    void setDirection(int direction);  // values outside 0..2 are an error (logged, unchanged)

protected:
    std::unique_ptr<btCollisionShape> createShape(const Vector3& scale) const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace engine
