/*
 * Runs the scripted behaviour of enemies as coroutines, one `Run` per kind, started by its
 * `OnStart`. Each routine looks up its Enemy, gives up if there is none, and clears `climbing`
 * before it begins. Three kinds time their steps by the lengths of animation clips, while the
 * parachutist moves its object frame by frame. Waits span frames, so the enemy is held in a Ref
 * and tested again before it is used after one. The climber and the parachutist hand the enemy on
 * when they finish; the thrower and the ducker loop until it is no longer live.
 */
#include "game/world/Task.h"

#include "game/world/Enemy.h"
#include "game/world/StageLinks.h"

#include "engine/anim/Animator.h"
#include "engine/anim/RuntimeAnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "engine/scene/Instantiate.h"

using namespace engine;

Enemy* Task::Character() const { return GetComponentInChildren<Enemy>(); }

Animator* Task::Animator() const { return GetComponentInChildren<engine::Animator>(); }

// A missing animator, controller or clip gives 0, so a routine waiting for this length waits zero
// seconds and goes on to its next step.
float Task::ClipLength(const engine::Animator* animator, std::string_view name) {
    if (!animator || !animator->hasController()) return 0.0f;
    float length = 0.0f;
    for (const auto& clip : animator->runtimeAnimatorController().animationClips())
        if (clip && clip->name() == name) length = clip->length();
    return length;
}

namespace {

// The null test lets a routine keep its timing and movement when the character has no animator.
void Fade(engine::Animator* animator, std::string_view state, float transition) {
    if (animator) animator->CrossFade(state, transition, -1, 0.0f);
}

// A task's routine needs its character; a scene that forgot it is reported, not crashed.
Enemy* RequireCharacter(const Task& task, const char* kind) {
    Enemy* enemy = task.Character();
    if (!enemy)
        Log::WarningF("{} on {}: no Enemy on the object or its children", kind, task.gameObject()->path());
    return enemy;
}

}  // namespace

// --- the climber ----------------------------------------------------------------------------

void TaskType001::OnStart() { StartCoroutine(Run()); }

Routine TaskType001::Run() {
    Enemy* enemy = RequireCharacter(*this, "TaskType001");
    if (!enemy) co_return;
    Ref<Enemy> self = enemy;
    Ref<engine::Animator> animator = Animator();
    // Stays false through the scream and the ladder start; the last step sets it, once the enemy's
    // position and rotation are ready for the climb.
    enemy->climbing = false;
    zombieScreamTime = ClipLength(animator, "ZombieScream");
    startClimbingLadderTime = ClipLength(animator, "StartClimbingLadder");

    Fade(animator, "Scream", 0.25f);
    co_await Seconds(zombieScreamTime);

    // Root motion is on just for the ladder clip, so that the clip itself moves the model. It goes
    // off again before the code below places the enemy by hand.
    if (animator) animator->applyRootMotion = true;
    Fade(animator, "StartClimbingLadder", 0.1f);
    co_await Seconds(startClimbingLadderTime);

    if (animator) animator->applyRootMotion = false;
    co_await NextFrame();
    if (!self) co_return;

    Transform* t = self->transform();
    if (animator) {
        // Root motion may have carried the model away from the enemy's object. The object is moved
        // to where the body ended up, then the model's local offset is zeroed so that both
        // coincide again. The body position has to be read before that reset.
        t->setPosition(animator->bodyPosition());
        animator->transform()->setLocalPosition({0, 0, 0});
        animator->transform()->setLocalRotation(Quat::Identity());
    }
    // This step must come before the turn below: it uses the forward axis the enemy had on the
    // ladder, and after the turn that axis points up.
    t->setPosition(t->position() + t->forward() * 0.75f);
    // Turns it about and tips its forward axis straight up, so the climbing clip runs up the wall.
    Vector3 e = t->eulerAngles();
    // For example, an enemy at angles (0, 90, 0) ends at (-90, -90, 0).
    t->setRotation(Quat::Euler(e.x - 90.0f, e.y - 180.0f, e.z));

    if (animator) animator->Play("RunningClimbing", -1, 0.0f);
    self->climbing = true;
}

// --- the thrower ----------------------------------------------------------------------------

void TaskType002::OnStart() { StartCoroutine(Run()); }

Routine TaskType002::Run() {
    Enemy* enemy = RequireCharacter(*this, "TaskType002");
    if (!enemy) co_return;
    Ref<Enemy> self = enemy;
    Ref<engine::Animator> animator = Animator();
    enemy->climbing = false;
    throwAniTime = 0.0f;
    if (animator && animator->hasController())
        for (const auto& clip : animator->runtimeAnimatorController().animationClips())
            if (clip && (clip->name() == "ZombieAttack" || clip->name() == "Shooting Arrow"))
                throwAniTime = clip->length();

    // One round is one throw. With a clip of 2 s and a `throwDelayTime` of 1 s, the object leaves
    // the hand after 1 s and the next round begins 2 s later, so throws start 3 s apart.
    while (true) {
        if (!self || !self->IsLive()) co_return;
        // The pause is tested just here, at the start of a round: no new throw begins while
        // paused, and the test is repeated each frame.
        if (StageLinks::IsPaused()) {
            co_await NextFrame();
            continue;
        }
        Ref<GameObject> thrown;
        if (throwPrefab) {
            // Without a `leftHand` the copy hangs on the enemy's own transform.
            Transform* hand = self->leftHand ? self->leftHand.get() : self->transform();
            thrown = Instantiate(throwPrefab.get(), hand, false);
            if (thrown) thrown->transform()->setLocalScale({0.01f, 0.01f, 0.01f});
        } else {
            Log::WarningF("TaskType002 on {}: throwPrefab is not set", gameObject()->path());
        }
        Fade(animator, "throw", 0.25f);
        co_await Seconds(throwAniTime * 0.5f);
        // Killed mid-throw: the copy stays where it is, in the hand.
        if (!self || !self->IsLive()) co_return;

        if (thrown) {
            // Detached before the scale is set, so that the scale of 1 is not multiplied by that
            // of the hand.
            thrown->transform()->SetParent(nullptr, true);
            thrown->transform()->setLocalScale({1, 1, 1});
            Camera* cam = Camera::main();
            StageLinks::ThrowAtView(thrown, cam ? cam->transform() : nullptr);
        }
        co_await Seconds(throwAniTime * 0.5f);
        co_await Seconds(throwDelayTime);
    }
}

// --- duck and pop up ------------------------------------------------------------------------

void TaskType003::OnStart() { StartCoroutine(Run()); }

Routine TaskType003::Run() {
    Enemy* enemy = RequireCharacter(*this, "TaskType003");
    if (!enemy) co_return;
    Ref<Enemy> self = enemy;
    Ref<engine::Animator> animator = Animator();
    enemy->climbing = false;
    standingToCrouchedAniTime = ClipLength(animator, "StandingToCrouched");
    crouchToStandingAniTime = ClipLength(animator, "CrouchToStanding");

    // There is no wait after standing up, so the next duck starts as soon as the standing clip has
    // run. With clips of 1 s and 1.5 s and a `delayTime` of 2 s, a round takes 4.5 s.
    while (self && self->IsLive()) {
        Fade(animator, "StandingToCrouched", 0.25f);
        co_await Seconds(standingToCrouchedAniTime);
        co_await Seconds(delayTime);
        Fade(animator, "CrouchToStanding", 0.25f);
        co_await Seconds(crouchToStandingAniTime);
    }
}

// --- the parachutist ------------------------------------------------------------------------

void TaskType004::OnStart() { StartCoroutine(Run()); }

namespace {
// The height of the ground under a character, or false: the first solid collider below its feet
// that is not part of the character itself.
bool GroundBelow(const Enemy& enemy, Vector3 from, float& groundY) {
    // Negative means nothing found yet; real distances are zero or more.
    float nearest = -1;
    // The ray starts 0.5 above the given point, so ground level with the feet or slightly above
    // them is still found. All hits are compared by distance, so their order does not matter.
    for (const RaycastHit& h : Physics::RaycastAll(from + Vector3{0, 0.5f, 0}, {0, -1, 0}, 1000.0f)) {
        if (!h.collider || h.collider->GetComponentInParent<Actor>() == &enemy) continue;
        if (nearest >= 0 && h.distance >= nearest) continue;
        nearest = h.distance;
        groundY = h.point.y;
    }
    return nearest >= 0;
}
}  // namespace

Routine TaskType004::Run() {
    Enemy* enemy = RequireCharacter(*this, "TaskType004");
    if (!enemy) co_return;
    Ref<Enemy> self = enemy;
    enemy->climbing = false;
    while (true) {
        if (!self || !self->IsLive()) {
            if (parachute) parachute->SetActive(false);
            co_return;
        }
        Transform* t = transform();
        const float dt = Time::deltaTime();
        // Both speeds are scaled by the frame time: with `speed` 2, `gravity` -3 and a frame of
        // 0.02 s, the step is 0.04 forward and 0.06 down.
        const Vector3 next = t->position() + t->forward() * (speed * dt) + Vector3{0, gravity * dt, 0};
        // Landing: the glide would take the feet below the ground. The parachutist stands up, lets
        // the canopy go and walks on to the box like any attacker (it used to sink out of reach).
        float groundY = 0;
        // A `gravity` of zero or more skips the ray and never lands. Feet at 0.05 over ground at 0
        // with a step of -0.06 would reach -0.01, so they are set on 0 instead.
        if (gravity < 0 && GroundBelow(*self, t->position(), groundY) && next.y <= groundY) {
            t->setPosition({next.x, groundY, next.z});
            // Drops the pitch and roll of the sway and keeps the heading.
            t->setRotation(Quat::Euler(0, t->eulerAngles().y, 0));
            if (parachute) parachute->SetActive(false);
            Actor::OnMoveAttack(self.get());
            co_return;
        }
        t->setPosition(next);
        const float T = Time::time();
        const float yaw = t->eulerAngles().y;
        // The sway is computed afresh from the clock, not added up, so it cannot drift: a
        // `verticalAngle` of 10 keeps the pitch between -10 and 10 degrees. The yaw is carried
        // over from the current rotation.
        t->setLocalRotation(Quat::Euler(verticalAngle * Mathf::Sin(T * verticalSpeed), yaw,
                                        horizontalAngle * Mathf::Sin(T * horizontalSpeed)));
        co_await NextFrame();
    }
}
