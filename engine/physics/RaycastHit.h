#pragma once

#include "engine/math/Vector.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
    Vector3 point{0, 0, 0};
    Vector3 normal{0, 0, 0};
    float distance = 0;
    Collider* collider = nullptr;
    Transform* transform = nullptr;  // the collider's transform
    Rigidbody* rigidbody = nullptr;  // the body the collider belongs to, if any
};

}  // namespace engine
