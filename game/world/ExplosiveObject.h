#pragma once
// A barrel or dynamite bundle that explodes a moment after it is hit, damaging the characters and
// setting off the other objects in its radius. DynamiteBlink flashes its blast sphere during the
// fuse.

#include "game/world/StaticObject.h"

#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "engine/routine/Routine.h"

class DynamiteBlink : public engine::Behaviour {
public:
    float intervalTime = 0.3f;  // seconds between toggles of the mesh renderer

    void Start() override;
    // Blinks for `time` seconds, then stays hidden.
    void On(float time);

private:
    engine::Routine Run(float time);
};

class ExplosiveObject : public StaticObject {
public:
    int damage = 0;
    float damageDelay = 0.0f;   // from the blast effect to the damage
    float damageRadius = 0.0f;  // also the scale of the blinking sphere
    engine::Vector3 effectOffset{0, 0, 0};
    float explosiveDelay = 0.0f;  // the fuse
    engine::Ref<DynamiteBlink> dynamiteBlink;
    bool damageNPC = false;

    // Lights the fuse (again, when hit during the fuse) while the object is active.
    void OnTriggerHit(const HitData* hit) override;

private:
    engine::Routine RunFuse(float time);
    engine::Routine RunDamage();
};
