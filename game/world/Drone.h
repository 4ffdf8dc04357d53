#pragma once
// Drones: flying shootable objects. A Drone cruises from enemy to enemy of the stage; a DroneEx
// patrols back and forth along its own list. Shot down, either drops its cargo; a Drone also pays
// coins.

#include "game/world/StaticObject.h"

#include "engine/core/Object.h"
#include "engine/math/Vector.h"

#include <vector>

class DropObject;
class Enemy;

class Drone : public StaticObject {
public:
    engine::Ref<DropObject> dropObj;
    float speed = 0.0f;
    float rotationSpeed = 0.0f;
    engine::Vector3 offset{0, 0, 0};
    int gold = 0;
    int index = 0;
    bool reachedDestination = false;
    engine::Vector3 destination{0, 0, 0};

    void OnTriggerHit(const HitData* hit) override;
    bool CalculateDamage(int damage) override;
    void Update() override;
};

class DroneEx : public StaticObject {
public:
    engine::Ref<DropObject> dropObj;
    float speed = 0.0f;
    float rotationSpeed = 0.0f;
    engine::Vector3 offset{0, 0, 0};
    std::vector<engine::Ref<Enemy>> targets;
    int index = 0;
    bool reachedDestination = false;
    engine::Vector3 destination{0, 0, 0};
    int droneDir = 0;  // 0 while moving up the list, 1 while moving down

    void OnTriggerHit(const HitData* hit) override;
    bool CalculateDamage(int damage) override;
    void Update() override;
};
