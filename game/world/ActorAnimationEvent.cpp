/*
 * Two handlers for attack-clip events, both acting through the owner reference: one deals the
 * owner's attackDamage to the stage's targets, the other sends a copy of the flyer's projectile
 * from its marker. Without an owner both do nothing.
 */
#include "game/world/ActorAnimationEvent.h"

#include "game/world/Actor.h"
#include "game/world/Enemy.h"
#include "game/world/GizmoPosition.h"
#include "game/world/StageLinks.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/Instantiate.h"

using namespace engine;

void ActorAnimationEvent::OnActorAttack() {
    Actor* a = owner.get();
    // A thrower's attack clip only times its throw.
    if (!a || StageLinks::IsThrower(*a)) return;
    StageLinks::DamageStageTargets(a, a->attackDamage);
}

void ActorAnimationEvent::OnFlyProjectileAttack() {
    Actor* a = owner.get();
    if (!a || !a->IsFlyEnemy()) return;
    auto* flyer = static_cast<Enemy*>(a);
    auto* marker = flyer->GetComponentInChildren<GizmoPosition>();
    if (!marker || !flyer->projectilePrefab) return;
    Transform* launch = marker->transform();
    // The copy starts one unit along the marker's forward axis and takes over its rotation.
    GameObject* projectile = Instantiate(flyer->projectilePrefab.get(),
                                         launch->position() + launch->forward(), launch->rotation());
    StageLinks::SendProjectileAtView(projectile);
}
