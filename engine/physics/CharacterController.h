#pragma once
// A minimal character mover: Move translates the object, then looks down for ground. It does not
// slide along walls and takes no part in contacts.

#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace engine {

class CharacterController : public Behaviour {
public:
    Vector3 center() const { return center_; }
    void setCenter(const Vector3& c) { center_ = c; }
    float radius() const { return radius_; }
    void setRadius(float r);
    float height() const { return height_; }
    void setHeight(float h);

    // Moves by `motion` (world units). isGrounded tells whether the capsule's bottom stands on a
    // solid collider of another object afterwards. Does nothing while disabled.
    void Move(const Vector3& motion);
    bool isGrounded() const { return grounded_; }

private:
    Vector3 center_{0, 0, 0};
    float radius_ = 0.5f;
    float height_ = 2.0f;
    bool grounded_ = false;
};

}  // namespace engine
