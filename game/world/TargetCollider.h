#pragma once
// Makes a sphere collider on a character a target sphere of target tracking: registers it, lets
// it be scaled per weapon, keeps it on the animated body and removes it when the character dies.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine

class TargetCollider : public engine::Behaviour {
public:
    bool updateAnimation = true;
    engine::Ref<engine::Animator> animatorObject;
    engine::Vector3 colliderCenter{0, 0, 0};
    float colliderRadius = 0.0f;
    engine::Ref<engine::GameObject> debugSphere;  // nothing in play creates it

    float ColliderRadius() const { return colliderRadius; }

    void Start() override;
    void Update() override;
};
