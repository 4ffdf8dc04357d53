#pragma once
// Enemy: an NPC the player must kill. It can climb straight up, walk to the stage's HP box and
// attack it, and it pays coin points when it dies.

#include "game/world/NPC.h"

class Enemy : public NPC {
public:
    enum class EnemyType {
        None = -1,
        Zombie_Green = 0,
        Zombie_Red = 1,
        Bandit_Red = 2,
        Bandit_Black = 3,
        Skeleton = 4,
        Goblin = 5,
        Punk = 6,
        Ninja = 7,
        Dragon = 8,
    };

    bool climbing = false;
    bool attack = false;
    bool standAttack = false;
    bool climbingStandAttack = false;
    bool explosion = false;
    engine::Ref<engine::GameObject> projectilePrefab;  // template
    EnemyType enemyType = EnemyType::None;
    engine::Ref<engine::GameObject> berserkEffectInst;
    int point = 1;

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnTriggerHit(const HitData& hit) override;
    void OnTriggerShot(const engine::RaycastHit& hit) override;
    void OnTriggerMoveCollision(const engine::Collision& collision) override;
    void OnDead(bool gameRuleChecked) override;
    void Move(engine::Vector3 pos, float stopDistance) override;
    void OnGameStartEvent() override;
    void OnGameEndEvent() override;

protected:
    engine::Routine RunStartAttack();
    engine::Routine RunDeadMaterial();
};

// The name a scene file uses for each kind ("Zombie_Green", ...).
const char* EnemyTypeName(Enemy::EnemyType type);
