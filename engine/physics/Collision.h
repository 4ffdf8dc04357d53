#pragma once
// What a collision callback receives. Filled after the physics step, delivered once per pair
// start (enter) and end (exit); the exit carries no contact points.

#include "engine/core/Object.h"
#include "engine/math/Vector.h"

#include <vector>

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
    Vector3 point{0, 0, 0};
    Vector3 normal{0, 0, 0};  // points from the other collider towards the receiver
    float separation = 0;     // negative while penetrating
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

struct Collision {
    Collider* collider = nullptr;  // the other collider
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    Rigidbody* rigidbody = nullptr;  // the other's body, null for scenery
    // Velocity of the other body relative to the receiver's (other minus own), both taken at
    // the start of the step, i.e. before the solver resolved the impact.
    Vector3 relativeVelocity{0, 0, 0};
    std::vector<ContactPoint> contacts;  // contacts[0] is the "first contact point"
};

}  // namespace engine
