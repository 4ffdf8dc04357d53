#pragma once
// The explosion of a gas tank. A shot only sets the tank's `isHit` flag (GasTankProp); this
// component, beside it on the tank, watches the flag and blows the tank up once: the blast
// effect and sound at once, the area damage after `damageDelay`, then the tank is gone.

#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/routine/Routine.h"

class GasTankExplosion : public engine::Behaviour {
public:
    int damage = 10;
    float damageRadius = 3.0f;
    float damageDelay = 0.0f;
    engine::Vector3 effectOffset{0, 0, 0};
    bool damageNPC = false;
    bool exploded = false;

    void Update() override;

private:
    engine::Routine RunExplosion();
};
