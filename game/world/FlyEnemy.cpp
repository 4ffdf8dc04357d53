/*
 * Moves a flyer along its routes in one coroutine while a second one, started with the game,
 * interrupts it with attacks. Update launches a route whenever coroutineAllowed is set, and the
 * route coroutine clears that flag on entry and sets it again after a full pass. The attack loop
 * holds the flyer in place through isAttack; both loops idle while the stage is paused and end
 * once they see isDead.
 */
#include "game/world/FlyEnemy.h"

#include "game/world/StageLinks.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/tween/TransformTweens.h"

using namespace engine;

Vector3 FlyEnemy::Bezier(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3,
                         float t) {
    // The four weights add up to 1; at t = 0.5 they are 0.125, 0.375, 0.375 and 0.125, so the
    // inner points pull the curve without lying on it.
    float u = 1.0f - t;
    return p0 * (u * u * u) + p1 * (3.0f * u * u * t) + p2 * (3.0f * u * t * t) + p3 * (t * t * t);
}

void FlyEnemy::Awake() { Enemy::Awake(); }

void FlyEnemy::Start() {
    Enemy::Start();
    routeToGo = 0;
    tParam = 0;
    coroutineAllowed = true;
}

void FlyEnemy::Update() {
    Enemy::Update();
    if (coroutineAllowed) StartCoroutine(GoByTheRoute(routeToGo));
}

void FlyEnemy::LateUpdate() { Enemy::LateUpdate(); }
void FlyEnemy::OnTriggerHit(const HitData& hit) { Enemy::OnTriggerHit(hit); }
void FlyEnemy::OnTriggerShot(const RaycastHit& hit) { Enemy::OnTriggerShot(hit); }
void FlyEnemy::OnTriggerMoveCollision(const Collision& collision) {
    Enemy::OnTriggerMoveCollision(collision);
}
void FlyEnemy::OnGameEndEvent() { Enemy::OnGameEndEvent(); }

void FlyEnemy::OnDead(bool gameRuleChecked) {
    if (!isDead) Enemy::OnDead(gameRuleChecked);
}

void FlyEnemy::OnGameStartEvent() {
    Enemy::OnGameStartEvent();
    if (gameObject()->activeInHierarchy()) StartCoroutine(RunFlyAttack());
}

Routine FlyEnemy::GoByTheRoute(int routeNumber) {
    // Cleared first so that Update does not start a second flight over the same tParam.
    coroutineAllowed = false;
    // No routes at all is a flyer its scene has not linked yet (a bare template): it holds still,
    // and the content check names it. Only a route that is there but broken is a fault.
    if (routes.empty()) co_return;
    // The sign is checked before the cast, since a negative number would turn into a huge index.
    Transform* route = routeNumber >= 0 && static_cast<size_t>(routeNumber) < routes.size()
                           ? routes[static_cast<size_t>(routeNumber)].get()
                           : nullptr;
    if (!route || route->childCount() < 4) {
        // Left with coroutineAllowed false: a broken route is reported once, not every frame.
        Log::Error(gameObject()->path() + " / FlyEnemy.routes[" + std::to_string(routeNumber) +
                   "]: a route needs four control points as its first children");
        co_return;
    }
    // The points are read once per pass, so moving them takes effect on the next pass over this
    // route.
    const Vector3 p0 = route->GetChild(0)->position(), p1 = route->GetChild(1)->position(),
                  p2 = route->GetChild(2)->position(), p3 = route->GetChild(3)->position();
    while (tParam < 1.0f) {
        if (StageLinks::IsPaused()) {
            if (!isDead)
                if (auto* body = GetComponentInChildren<Rigidbody>()) body->setIsKinematic(true);
            co_await NextFrame();
            continue;
        }
        // tParam stands still during an attack, so the flight resumes from the same point of the
        // curve.
        if (isAttack) {
            co_await NextFrame();
            continue;
        }
        if (isDead) {
            // With the flag left false no further route starts, and gravity takes the body down.
            coroutineAllowed = false;
            if (auto* body = GetComponentInChildren<Rigidbody>()) body->setUseGravity(true);
            co_return;
        }
        float dt = Time::deltaTime();
        // Here speed is measured in curve parameter, not distance: at 0.25 a route takes about 4
        // seconds whether it is long or short.
        tParam += dt * speed;
        Vector3 b = Bezier(p0, p1, p2, p3, tParam);
        Transform* t = transform();
        Vector3 to = b - t->position();
        // A zero vector has no direction to look along, so the rotation is then kept. Otherwise
        // the turn is limited to 360 degrees per second, or 7.2 degrees in a 0.02 s frame.
        if (Vec3::SqrMagnitude(to) > 0)
            t->setRotation(Quat::RotateTowards(t->rotation(), Quat::LookRotation(to), 360.0f * dt));
        t->setPosition(b);
        co_await EndOfFrame();
    }
    routeToGo += 1;
    // Wraps to the first route: three routes run 0, 1, 2, 0.
    if (static_cast<size_t>(routeToGo) >= routes.size()) routeToGo = 0;
    tParam = 0;
    coroutineAllowed = true;
}

Routine FlyEnemy::RunFlyAttack() {
    // Stays 0 when the controller has no such clip, which leaves no hold for the attack.
    float attackTime = 0;
    if (animator && animator->hasController())
        for (const auto& clip : animator->runtimeAnimatorController().animationClips())
            if (clip && clip->name() == "Projectile_Attack") attackTime = clip->length();
    for (;;) {
        if (isDead) co_return;
        if (StageLinks::IsPaused()) {
            co_await NextFrame();
            continue;
        }
        if (Camera* cam = Camera::main()) {
            Vector3 to = cam->transform()->position() - transform()->position();
            if (Vec3::SqrMagnitude(to) > 0) DORotateQuaternion(transform(), Quat::LookRotation(to), 0.5f);
        }
        co_await Seconds(0.5);
        isAttack = true;
        if (animator) animator->CrossFade("Projectile_Attack", 0.25f, -1, 0.0f);
        co_await Seconds(static_cast<double>(attackTime));
        // Cleared even if the flyer died during the clip: the route loop tests isAttack before
        // isDead and would otherwise never reach its fall.
        isAttack = false;
        if (animator) animator->CrossFade("Idle", 0.25f, -1, 0.0f);
        co_await Seconds(static_cast<double>(attackDelay));
    }
}
