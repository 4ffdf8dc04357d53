/*
 * Carries the behaviour shared by the stage's characters: health and its floating bar, death,
 * pausing, walking to the box and attacking. A bullet works in two steps, CalculateDamage first
 * and OnTriggerHit later, while OnTriggerDamage does both at once for blasts. Either way a death
 * ends in OnDead, which runs the registered events, lets the body fall and switches the object off
 * after a delay. Walking and attacking are routines that idle while the game is held still and
 * stop once the actor is dead. Stage services are reached through StageLinks.
 */
#include "game/world/Actor.h"

#include "game/data/TovelFunc.h"
#include "game/world/HitData.h"
#include "game/world/Enemy.h"
#include "game/world/FlyEnemy.h"
#include "game/world/NPC.h"
#include "game/world/StageLinks.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/NavMeshAgent.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiTweens.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <typeinfo>

using namespace engine;

namespace {

// The unsigned char parameter matters: tolower is undefined for negative values, which a plain
// char can hold for non-ASCII bytes.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Length of the last clip called `name` among the controller's clips; 0 without one.
float ClipLength(const Animator* animator, std::string_view name) {
    float length = 0;
    if (!animator || !animator->hasController()) return length;
    for (const auto& clip : animator->runtimeAnimatorController().animationClips())
        if (clip && clip->name() == name) length = clip->length();
    return length;
}

}  // namespace

Actor::Actor() = default;
Actor::~Actor() = default;

// The walking and attack routines test this each turn and wait a frame instead of ending, so they
// resume where they were.
bool Actor::IsHeldStill() { return StageLinks::IsPaused() || StageLinks::IsLastDirect(); }

Vector3 Actor::HUDPivot() const {
    Transform* anchor = head ? head.get() : transform();
    return anchor->position() + hudOffset;
}

// --- lifecycle ------------------------------------------------------------------------------

void Actor::ReadBody() {
    // Depth-first, the actor first; a later match overwrites an earlier one.
    std::function<void(Transform*)> visit = [&](Transform* t) {
        // Names are compared in lower case, and each bone is accepted in two rig naming styles,
        // such as hand_l and hand.l.
        const std::string n = Lower(t->gameObject()->name());
        if (n == "spine_03" || n == "spine.003")
            chest = t;
        else if (n == "head")
            head = t;
        else if (n == "hand_l" || n == "hand.l")
            leftHand = t;
        else if (n == "hand_r" || n == "hand.r")
            rightHand = t;
        else if (n == "ball_l" || n == "toe.l")
            leftFoot = t;
        else if (n == "ball_r" || n == "toe.r")
            rightFoot = t;
        for (int i = 0; i < t->childCount(); ++i) visit(t->GetChild(i));
    };
    visit(transform());
}

void Actor::Awake() {
    ReadBody();
    const bool climber = StageLinks::ReadTask(*this);
    startRotationY = transform()->eulerAngles().y;
    // A climber faces the wall while it climbs.
    if (climber) startRotationY -= 180.0f;
}

void Actor::Start() {
    // Health at this moment becomes the full value of the bar, so it must be set before Start
    // runs.
    maxHealth = health;
    animator = GetComponentInChildren<Animator>();
    agent = GetComponentInChildren<NavMeshAgent>();
    CC = GetComponentInChildren<CharacterController>();
}

void Actor::Update() {
    if (!hpBarInst) return;
    if (health <= 0) {
        RemoveHPBar();
        return;
    }
    Camera* cam = Camera::main();
    if (!cam) return;
    Transform* anchor = head ? head.get() : transform();
    // The bar lives in screen space, so its place is projected again each frame as the actor or
    // the camera moves.
    hpBarInst->transform()->setPosition(cam->WorldToScreenPoint(anchor->position() + hudOffset));
}

// --- damage and death -----------------------------------------------------------------------

bool Actor::CalculateDamage(bool headShot, int damage) {
    // Subtracts the damage and returns true when health is used up, but leaves the death itself to
    // the caller. From 30 health, a hit of 20 leaves 10 and returns false; another 20 leaves -10
    // and returns true.
    StageLinks::ShowDamage(headShot, damage, transform());
    health -= damage;
    if (health <= 0) {
        RemoveHPBar();
        return true;
    }
    AddHPBar();
    StageLinks::PlaySoundBodyHit();
    return false;
}

void Actor::AddHPBar() {
    if (!hpBarInst) {
        GameObject* bar = StageLinks::TakeHPBar();
        if (!bar) return;  // the pool gave nothing: the actor goes without a bar
        hpBarInst = bar;
        bar->transform()->setLocalScale({0, 0, 0});
        DOScale(bar->transform(), 1.0f, 0.25f).SetEase(Ease::InQuart);
    }
    if (auto* slider = hpBarInst->GetComponentInChildren<ui::Slider>(true)) {
        // The casts avoid integer division, which would turn 10 of 30 into 0 instead of 0.33. An
        // empty maximum gives 0, and negative health is clamped below.
        float fraction = maxHealth != 0 ? static_cast<float>(health) / static_cast<float>(maxHealth) : 0.0f;
        ui::DOValue(slider, std::max(fraction, 0.0f), 0.25f);
    }
}

void Actor::RemoveHPBar() {
    if (!hpBarInst) return;
    hpBarInst->SetActive(false);  // back to the pool
    // Dropping the reference stops Update from moving a bar that the pool may have handed to
    // another actor.
    hpBarInst = nullptr;
}

void Actor::OnTriggerDamage(int damage) {
    // Death passes false so that the end rule is not checked for each victim; ExplosionDamage
    // checks it once after its loop.
    if (CalculateDamage(false, damage))
        OnDead(false);
    else
        OnDamage();
}

void Actor::OnTriggerHit(const HitData& hit) {
    // The damage pass has already lowered health, so this only picks the reaction and must not
    // subtract again.
    if (health <= 0)
        OnDead(true);
    else
        OnHit(hit);
}

void Actor::OnTriggerShot(const RaycastHit&) {}
void Actor::OnHit(const HitData&) {}

void Actor::AddDeadEvent(Object* owner, std::function<void()> fn) {
    OnDeadEvents.push_back({owner, std::move(fn)});
}

void Actor::OnDead(bool gameRuleChecked) {
    // Several hits can report the same death; the flag keeps the events, effects and ragdoll from
    // running again afterwards.
    if (isDead) return;
    // By index over a copy of each: a callback may add more (they run at no later death).
    const size_t count = OnDeadEvents.size();
    for (size_t i = 0; i < count; ++i) {
        // The entry is copied because a callback that calls AddDeadEvent can make the vector
        // reallocate, which would leave a reference dangling.
        DeadEvent e = OnDeadEvents[i];
        if (!e.owner || !e.fn) continue;
        e.fn();
    }
    StageLinks::DisableMovePath(gameObject());
    StageLinks::PlayEnemyDeadEffect(transform());
    CreateRegdoll();
    if (gameRuleChecked) StageLinks::CheckAllEnemy();
    StartCoroutine(RunDeactive());
    isDead = true;
}

// With a collected body list the whole ragdoll is released; otherwise just the first rigidbody
// found is allowed to fall.
void Actor::CreateRegdoll() {
    if (!rigidbodys.empty()) {
        for (auto& body : rigidbodys) {
            if (!body) continue;
            body->setIsKinematic(false);
            body->setUseGravity(true);
        }
        // A running animator would keep posing the bones against the physics.
        if (animator) animator->setEnabled(false);
        StageLinks::PlaySoundMaleScreams();
        return;
    }
    if (auto* body = GetComponentInChildren<Rigidbody>()) {
        body->setIsKinematic(false);
        body->setUseGravity(true);
    }
}

Routine Actor::RunDeactive() {
    ImmediatelyStart = true;  // the spawner never brings it back
    co_await Seconds(4.0);
    gameObject()->SetActive(false);
}

// --- pause ----------------------------------------------------------------------------------

void Actor::SetActiveAI(bool b) {
    // An animator already in the wanted state means there is nothing to switch, so repeated calls
    // do no work.
    if (!animator || animator->enabled() == b) return;
    for (auto& body : rigidbodys)
        if (body) body->setUseGravity(b);
    // The kinematic flags are recorded before the loop below forces them on, so that resuming can
    // give each body its own setting back.
    if (isKinematics.size() != rigidbodys.size())
        for (auto& body : rigidbodys) isKinematics.push_back(body ? body->isKinematic() : true);
    for (size_t i = 0; i < rigidbodys.size(); ++i) {
        Rigidbody* body = rigidbodys[i].get();
        if (!body) continue;
        if (b) {
            if (i < isKinematics.size()) body->setIsKinematic(isKinematics[i]);
        } else {
            body->setIsKinematic(true);
        }
    }
    animator->setEnabled(b);
    if (agent && agent->enabled()) agent->setIsStopped(!b);
}

// --- kinds and queries ----------------------------------------------------------------------

bool Actor::IsNPC() const { return typeid(*this) == typeid(NPC); }
// typeid compares the exact class, so an object of a class derived from Enemy answers false here.
bool Actor::IsEnemy() const { return typeid(*this) == typeid(Enemy); }
bool Actor::IsFlyEnemy() const { return typeid(*this) == typeid(FlyEnemy); }

Vector3 Actor::GetPosition() const {
    // Under root motion the animator's root position is used in place of the transform's.
    if (animator && animator->applyRootMotion) return animator->rootPosition();
    return transform()->position();
}

float Actor::GetRadius() const {
    // Looks for a capsule below the actor, then above it, and falls back to 1 so that distance
    // checks still have a size to work with.
    if (auto* c = GetComponentInChildren<CapsuleCollider>()) return c->radius();
    if (auto* c = GetComponentInParent<CapsuleCollider>()) return c->radius();
    return 1.0f;
}

void Actor::Show(bool show) {
    for (Renderer* r : gameObject()->GetComponentsInChildren<Renderer>()) r->setEnabled(show);
}

void Actor::GenerateRigidbodys() {
    rigidbodys.clear();
    for (Rigidbody* body : gameObject()->GetComponentsInChildren<Rigidbody>()) rigidbodys.push_back(body);
}

void Actor::OnTriggerMoveCollision(const Collision&) {}
void Actor::SetAttackTarget(Transform*) {}
Transform* Actor::GetAttackTarget() { return nullptr; }

// --- walking to the box and attacking -------------------------------------------------------

void Actor::OnMoveAttack(Actor* actor) {
    // Works on the actor passed in, not on this one.
    if (!actor) return;
    if (actor->animator) {
        // Move sets the position itself, so root motion is turned off to keep the walking clip
        // from moving the actor as well.
        actor->animator->applyRootMotion = false;
        actor->animator->CrossFade("Walking", 0.05f, 0);
    }
    Vector3 boxPosition;
    float boxSizeX = 0;
    if (!StageLinks::BottomHPBox(boxPosition, boxSizeX)) return;
    // The walk stops at the edges, not the centres: a box size of 2 and a radius of 0.5 give a
    // stop distance of 2.5.
    actor->Move(boxPosition, boxSizeX + actor->GetRadius());
}

void Actor::Move(Vector3 pos, float stopDistance) { StartCoroutine(RunPostMoveAttack(pos, stopDistance)); }

Routine Actor::RunPostMoveAttack(Vector3 pos, float stopDistance) {
    for (;;) {
        if (IsHeldStill()) {
            co_await NextFrame();
            continue;
        }
        if (isDead || !IsLive()) co_return;
        Transform* t = transform();
        Vector3 here = t->position();
        // Height is left out, so the actor stays upright and a box higher or lower than it does
        // not lengthen the walk.
        Vector3 d{pos.x - here.x, 0, pos.z - here.z};
        bool over = Vec3::Magnitude(d) < stopDistance;
        if (!over) {
            float dt = Time::deltaTime();
            // The turn is limited to 180 degrees a second, which is 3.6 degrees in a frame of 0.02
            // s. The step then follows the new forward direction, so a badly aligned actor walks a
            // curve.
            t->setRotation(Quat::RotateTowards(t->rotation(), Quat::LookRotation(d), 180.0f * dt));
            t->setPosition(t->position() + t->forward() * (speed * dt));
        }
        co_await NextFrame();
        if (over) {
            OnStandAttack();
            co_return;
        }
    }
}

void Actor::OnStandAttack() { StartCoroutine(RunAttack()); }

Routine Actor::RunAttack() {
    // Without a clip of that name the length is 0, and only attackDelay separates the attacks.
    const float motionTime = ClipLength(animator.get(), "ZombieAttack");
    for (;;) {
        if (IsHeldStill()) {
            co_await NextFrame();
            continue;
        }
        if (isDead || !IsLive()) co_return;
        if (animator) animator->CrossFade("Attack", 0.25f, -1, 0.0f);
        // A delay of 1 s and a clip of 1.5 s start an attack every 2.5 s, so the clip can finish
        // before the next one.
        co_await Seconds(static_cast<double>(attackDelay + motionTime));
    }
}

// --- hit reaction ---------------------------------------------------------------------------

Routine Actor::RunHit(const HitData& hit) {
    isHit = true;
    if (agent) agent->setIsStopped(true);
    TovelFunc::OnDisableAnimation(animator.get());
    if (Camera* cam = Camera::main()) {
        Vector3 dir = Vec3::Normalized(hit.point - cam->transform()->position());
        float heading = TovelFunc::HorizontalAngle(dir);
        // The blend tree gets the signed shortest angle from the body's yaw to the shot's heading:
        // yaw 350 and heading 10 give 20, not -340.
        if (animator) animator->SetFloat("HitDir", Mathf::DeltaAngle(transform()->eulerAngles().y, heading));
    }
    if (animator) animator->Play("Hit Blend Tree");
    co_await Seconds(1.5);
    if (agent) agent->setIsStopped(false);
    isHit = false;
}
