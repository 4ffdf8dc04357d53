#pragma once
// What flies through the air after a shot. The shot itself is a ray cast; the tracer of a sniper
// or rifle shot is presentation. The rocket launcher's tracer (`LauncherProjectile`) deals the
// blast, centred on the aim point, whenever it collides, and takes down the drones it touches.

#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace engine {
class GameObject;
}

class BulletProjectile : public engine::Behaviour {
public:
    // 5 units straight below the camera.
    static engine::Vector3 MuzzlePos();
    // A copy of the weapon's tracer (its fever tracer during fever) flying from the muzzle at
    // `hit`, or none when the weapon has no tracer.
    static engine::GameObject* CreateBulletProjectile(engine::Vector3 hit);
};

class LauncherProjectile : public engine::Behaviour {
public:
    engine::Vector3 hitPos{0, 0, 0};
    float speed = 60.0f;  // units per second of the tracer toward the aim point
    int collisions = 0;   // blasts dealt so far

    engine::Vector3 HitPos() const { return hitPos; }
    void SetHitPos(engine::Vector3 p) { hitPos = p; }

    static void CreateLauncherProjectile(engine::Vector3 hit);

    void Start() override;
    void Update() override;
    // A collision of the tracer's particles with `other`: the blast at the aim point, and the
    // drone hit. Once per message, as often as it comes.
    void OnParticleCollision(engine::GameObject* other);

private:
    bool arrived_ = false;
};
