#pragma once
// The ballistic flight of an object thrown by an enemy at the player's view, ending in a camera
// shake or punch. The throw deals no damage: its effect on the player is the shake.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

#include <vector>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class ThrowSimulation : public engine::Behaviour {
public:
    enum ThrowImpact { ShakePosition = 0, PunchPosition = 1 };

    ThrowImpact throwImpact = ShakePosition;
    float firingAngle = 45.0f;  // degrees
    float gravity = 9.8f;       // units per second squared

    // The flight time from here to `target` with the current settings, seconds.
    float FlightTime(engine::Transform* target) const;
    void Run(engine::Transform* target);

private:
    engine::Routine SimulateProjectile(engine::Ref<engine::Transform> target);
};

// A scene registry of throwable templates; nothing in the game reads it.
class ThrowWeapon : public engine::Behaviour {
public:
    inline static engine::Ref<ThrowWeapon> Instance;
    std::vector<engine::Ref<engine::GameObject>> throwWeapons;
    void Awake() override { Instance = this; }
};
