/*
 * Circle shape for the 2D overlap test: it supplies a centre and a radius, and no corners.
 */
#pragma once

#include "engine/physics/Collider2D.h"

namespace engine {

class CircleCollider2D : public Collider2D {
public:
    float radius() const { return radius_; }
    void setRadius(float radius);

protected:
    void worldShape(std::vector<Vector2>& corners, Vector2& centre, float& radius) const override;
    bool isCircle() const override { return true; }

private:
    float radius_ = 0.5f;
};

}  // namespace engine
