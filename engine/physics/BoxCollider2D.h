#pragma once

#include "engine/physics/Collider2D.h"

namespace engine {

class BoxCollider2D : public Collider2D {
public:
    Vector2 size() const { return size_; }
    void setSize(const Vector2& size);  // negative components are an error (logged, unchanged)

protected:
    void worldShape(std::vector<Vector2>& corners, Vector2& centre, float& radius) const override;
    bool isCircle() const override { return false; }

private:
    Vector2 size_{1, 1};
};

}  // namespace engine
