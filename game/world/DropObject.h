#pragma once
// DropObject: cargo carried by a drone; it falls when the drone is shot down and damages the
// enemies it lands on. GoalObj: the trigger at the top of a climbing wall; an enemy that climbs
// into it stands up and attacks the boxes or, when there is nothing to defend, makes the player
// lose.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "engine/physics/ContactListener.h"
#include "engine/routine/Routine.h"

#include <vector>

class Enemy;

class DropObject : public engine::Behaviour, public engine::ContactListener {
public:
    enum class DropType {
        Physics = 0,            // falls under gravity
        Freefall = 1,           // falls at a constant 6 units per second
        FreefallExplosion = 2,  // the same, exploding at its first contact
    };

    int damage = 999;
    DropType dropType = DropType::Physics;
    int collisionCount = 1;  // contacts after which it is used up
    float radius = 0.0f;     // > 0: explosion damage of this radius instead of a direct hit
    bool freefall = false;
    bool explosion = false;
    int currentCollisionCount = 0;

    static constexpr float kFreefallSpeed = 6.0f;

    void Drop();
    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    void Damage(Enemy* enemy);
    void UseUpIfDone();
};

class GoalObj : public engine::Behaviour, public engine::ContactListener {
public:
    std::vector<engine::Ref<Enemy>> listEnemy;  // the enemies already handled

    void OnTriggerEnter(engine::Collider& other) override;

private:
    engine::Routine RunStandUp(engine::Ref<Enemy> enemy);
};
