#pragma once
// A steerable rocket with a rigid body that flies toward a target or a point and explodes on
// contact. Nothing in the game fires one today; it is kept for stages that want homing rockets.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "engine/physics/ContactListener.h"

namespace engine {
class GameObject;
class Rigidbody;
class Transform;
}  // namespace engine

class ProjectileBase : public engine::Behaviour, public engine::ContactListener {
public:
    bool update = false;  // steering is armed
    engine::Ref<engine::Transform> target;
    engine::Vector3 targetPos{0, 0, 0};

    virtual void DoAction(engine::Transform* t);
    virtual void DoAction(engine::Vector3 pos);
};

class RocketLauncherProjectile : public ProjectileBase {
public:
    engine::Ref<engine::Rigidbody> rb;
    engine::Ref<engine::GameObject> explosion;  // template of the blast effect
    float turn = 10.0f;                         // degrees per physics step
    float velocity = 250.0f;                    // units per second

    void Start() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
};

// Removes a beam effect once its particle system has stopped.
class BulletBeam : public engine::Behaviour {
public:
    engine::Ref<engine::Behaviour> bulletBeam;  // a ParticleSystem
    void Update() override;
};
