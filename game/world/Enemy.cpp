/*
 * Adds to the NPC base what makes a character an opponent: climbing, the choice of attack at game
 * start and the payout at death. Several callbacks pass straight to NPC. Update lets the base run
 * first, then feeds the animation speed and raises climbers. OnDead settles points and counters
 * before a coroutine swaps the materials.
 */
#include "game/world/Enemy.h"

#include "game/world/StageLinks.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"

#include <memory>

using namespace engine;

const char* EnemyTypeName(Enemy::EnemyType type) {
    switch (type) {
        case Enemy::EnemyType::None: return "None";
        case Enemy::EnemyType::Zombie_Green: return "Zombie_Green";
        case Enemy::EnemyType::Zombie_Red: return "Zombie_Red";
        case Enemy::EnemyType::Bandit_Red: return "Bandit_Red";
        case Enemy::EnemyType::Bandit_Black: return "Bandit_Black";
        case Enemy::EnemyType::Skeleton: return "Skeleton";
        case Enemy::EnemyType::Goblin: return "Goblin";
        case Enemy::EnemyType::Punk: return "Punk";
        case Enemy::EnemyType::Ninja: return "Ninja";
        case Enemy::EnemyType::Dragon: return "Dragon";
    }
    // Reached for a value outside the enumerators, such as a bad cast, so callers still get a
    // valid string.
    return "None";
}

void Enemy::Awake() { NPC::Awake(); }
void Enemy::Start() { NPC::Start(); }

void Enemy::Update() {
    NPC::Update();
    if (animator && animator->parameterCount() > 0) animator->SetFloat("animSpeed", speed);
    if (IsLive() && !StageLinks::IsPaused() && climbing) {
        Transform* t = transform();
        Vector3 p = t->position();
        // The same speed drives the animation and the climb; at speed 2 and a 0.02 s frame the
        // climber rises 0.04 units.
        p.y += speed * Time::deltaTime();
        t->setPosition(p);
    }
}

void Enemy::LateUpdate() { NPC::LateUpdate(); }
void Enemy::OnTriggerHit(const HitData& hit) { NPC::OnTriggerHit(hit); }
void Enemy::OnTriggerShot(const RaycastHit& hit) { NPC::OnTriggerShot(hit); }
void Enemy::OnTriggerMoveCollision(const Collision& collision) { NPC::OnTriggerMoveCollision(collision); }
void Enemy::Move(Vector3 pos, float stopDistance) { NPC::Move(pos, stopDistance); }
void Enemy::OnGameEndEvent() { NPC::OnGameEndEvent(); }

void Enemy::OnGameStartEvent() {
    NPC::OnGameStartEvent();
    // An enemy still waiting to spawn starts nothing now; its task starts it later.
    if (!gameObject()->activeInHierarchy()) return;
    // The attack flag wins when both are set, and spawnDelay holds back that branch alone.
    if (attack)
        StartCoroutine(RunStartAttack());
    else if (standAttack)
        OnStandAttack();
}

Routine Enemy::RunStartAttack() {
    co_await Seconds(static_cast<double>(spawnDelay));
    Actor::OnMoveAttack(this);
}

void Enemy::OnDead(bool gameRuleChecked) {
    // Once isDead is set, repeated calls stop here, so the points and the clear amount are not
    // added twice.
    if (isDead) return;
    NPC::OnDead(gameRuleChecked);  // the stage-end check runs before the points below
    if (berserkEffectInst) Destroy(berserkEffectInst.get());
    StageLinks::AddStagePoint(point);
    StageLinks::AddStageClearAmount(this);
    StageLinks::RemoveIndicator(gameObject());
    StartCoroutine(RunDeadMaterial());
}

Routine Enemy::RunDeadMaterial() {
    co_await Seconds(0.3);
    const Material* dead = StageLinks::DeadMaterial();
    if (!dead) co_return;
    auto* smr = gameObject()->GetComponentInChildren<SkinnedMeshRenderer>(true);
    if (!smr) co_return;
    // Each slot gets its own copy, so a later change to one enemy's material leaves the shared
    // template alone.
    for (auto& slot : smr->materials) slot = std::make_shared<Material>(*dead);
}
