/*
 * Moves released cargo down, turns its contacts into damage, and handles climbers that reach the
 * top of a wall. Drop arms the object and picks how it falls; from then on either Update or the
 * physics body moves it. The contact callbacks deal damage, count the contact, ask whether the
 * object is used up and then run the stage's enemy check. The goal trigger shares no state with
 * the cargo: it either stands a climber up in a coroutine that hands over to an attack, or starts
 * the failure sequence.
 */
#include "game/world/DropObject.h"

#include "game/world/Enemy.h"
#include "game/world/StageLinks.h"
#include "game/world/Task.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"

#include <algorithm>

using namespace engine;

// --- cargo ------------------------------------------------------------------------------------

void DropObject::Drop() {
    if (auto* c = GetComponent<Collider>()) c->setEnabled(true);
    switch (dropType) {
        case DropType::FreefallExplosion:
            freefall = true;
            explosion = true;
            break;
        case DropType::Freefall: freefall = true; break;
        case DropType::Physics:
            if (auto* body = GetComponent<Rigidbody>()) body->setUseGravity(true);
            break;
    }
    // Detaching keeps the carrier's later movement from dragging the cargo along.
    transform()->SetParent(nullptr, true);
}

void DropObject::Update() {
    // Drop leaves freefall false for the Physics type, so this hand-driven fall does not compete
    // with the rigidbody.
    if (!freefall) return;
    Vector3 p = transform()->position();
    p.y -= kFreefallSpeed * Time::deltaTime();
    transform()->setPosition(p);
}

void DropObject::Damage(Enemy* enemy) {
    // The blast needs no enemy, which is why a contact with scenery may pass null; with radius 0 a
    // null enemy means nothing is hurt.
    if (radius > 0.0f)
        StageLinks::ExplosionDamage(nullptr, transform()->position(), radius, damage, false);
    else if (enemy)
        enemy->OnTriggerDamage(damage);
}

void DropObject::UseUpIfDone() {
    // An explosive object is used up by its first contact whatever the count says. A plain crate
    // with collisionCount 2 stays after colliding with one enemy and goes at the second.
    if (currentCollisionCount != collisionCount && !explosion) return;
    if (explosion) StageLinks::PlayFxExplosionEffect(transform(), 0.0f, {0, 0, 0});
    StageLinks::PlayDeadEffect(transform());
    gameObject()->SetActive(false);
}

void DropObject::OnCollisionEnter(const Collision& collision) {
    if (!collision.collider || collision.collider->CompareTag("HPBox")) return;
    if (Enemy* enemy = collision.collider->gameObject()->GetComponentInParent<Enemy>()) {
        const auto* body = GetComponent<Rigidbody>();
        // At 1 unit per second or less the crate does no damage, so an enemy that walks into a
        // settled one is unharmed, though the contact still counts.
        if (body && Vec3::Magnitude(body->velocity()) > 1.0f) Damage(enemy);
        currentCollisionCount += 1;
    } else if (radius > 0.0f) {
        Damage(nullptr);
    }
    // Without contact points the object's own position stands in for the place of the effect.
    const Vector3 point = collision.contacts.empty() ? transform()->position() : collision.contacts[0].point;
    StageLinks::PlayFxCollisionHitEffect(point, 0.5f);
    UseUpIfDone();
    // A crate that crushes the last enemy wins the stage like any other kill (it never did).
    StageLinks::CheckAllEnemy();
}

void DropObject::OnTriggerEnter(Collider& other) {
    if (other.CompareTag("HPBox")) return;
    currentCollisionCount += 1;
    if (Enemy* enemy = other.gameObject()->GetComponentInParent<Enemy>()) {
        Damage(enemy);
        currentCollisionCount += 1;
    }
    StageLinks::PlayFxCollisionHitEffect(other.bounds().ClosestPoint(transform()->position()), 0.5f);
    UseUpIfDone();
    StageLinks::CheckAllEnemy();
}

// --- the goal trigger -------------------------------------------------------------------------

void GoalObj::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("ActorPart")) return;
    Enemy* enemy = other.gameObject()->GetComponentInParent<Enemy>();
    if (!enemy || !enemy->IsLive() || !enemy->climbing) return;
    // An enemy can touch the trigger with several tagged parts; the list keeps the later ones from
    // starting a second stand-up.
    if (std::find(listEnemy.begin(), listEnemy.end(), Ref<Enemy>(enemy)) != listEnemy.end()) return;

    if (StageLinks::StageHasSomethingToDefend()) {
        listEnemy.emplace_back(enemy);
        StartCoroutine(RunStandUp(enemy));
        return;
    }
    // Nothing left to defend: the climber has reached what the player had to prevent.
    if (auto* box = GetComponent<BoxCollider>()) box->setEnabled(false);
    StageLinks::ActiveFailedDirect(Camera::main(), enemy);
    gameObject()->SetActive(false);
}

Routine GoalObj::RunStandUp(Ref<Enemy> enemy) {
    if (!enemy) co_return;
    // Ends the upward movement in Enemy::Update, which would otherwise carry on during the clip.
    enemy->climbing = false;
    enemy->transform()->setRotation(Quat::Euler(0.0f, enemy->startRotationY, 0.0f));

    Ref<engine::Animator> animator =
        enemy->animator ? enemy->animator.get() : enemy->GetComponentInChildren<engine::Animator>();
    if (animator) {
        animator->applyRootMotion = true;
        animator->CrossFade("ClimbingEnd", 0.001f, 0, 0.0f);
    }
    co_await Seconds(Task::ClipLength(animator, "ClimbingEnd"));
    // The enemy may have been destroyed during the wait, so the reference is tested again.
    if (!enemy) co_return;

    Transform* t = enemy->transform();
    const float scaleX = t->localScale().x;
    // Larger models are lifted by half their scale: at scale 2 the enemy rises 1 unit, while at 1
    // or below it stays put.
    if (scaleX > 1.0f) t->setPosition(t->position() + Vector3{0, 0.5f * scaleX, 0});

    if (enemy->climbingStandAttack) {
        t->setPosition(t->position() + t->forward() * 0.5f);
        enemy->OnStandAttack();
    } else {
        Actor::OnMoveAttack(enemy);
    }
}
