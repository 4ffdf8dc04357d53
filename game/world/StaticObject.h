#pragma once
// StaticObject: the base of every shootable object with hit points (explosive barrels, drones).
// The stage controller collects them by the tag "StaticObject"; a shot lowers their health and
// then notifies each object it touched.

#include "engine/core/Component.h"

struct HitData;

class StaticObject : public engine::Behaviour {
public:
    int health = 1;

    bool IsLive() const { return health > 0; }

    // A shot or a blast touched the object. `hit` is null for a blast (no record of its own).
    virtual void OnTriggerHit(const HitData* hit);
    // Editor check; nothing to do at run time.
    virtual void OnValidate() {}
    // Takes the damage; true once the health is used up.
    virtual bool CalculateDamage(int damage);
};
