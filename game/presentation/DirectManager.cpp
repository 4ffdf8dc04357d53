/*
 * Runs two camera sequences as coroutines on a camera taken off its parent. Active stores the hit,
 * the actors and the callback in members; DirectMovement then launches the projectile, awaits the
 * camera chase and calls the callback last. RunScaleTime and the chase share scaleTime, which
 * slows the projectile and the chase's clock together. ActiveFailedDirect moves the camera towards
 * an enemy and then has the stage controller check its end rule.
 */
#include "game/presentation/DirectManager.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/Instantiate.h"
#include "engine/tween/TransformTweens.h"
#include "game/presentation/ComfortOptions.h"
#include "game/presentation/GameEffect.h"
#include "game/presentation/GameSound.h"
#include "game/stage/GameManager.h"
#include "game/world/Actor.h"
#include "game/world/Enemy.h"

#include <glm/geometric.hpp>

#include <algorithm>

using namespace engine;

// Instance is cleared only while it still points here, so a newer manager stays registered. The
// flag is static and would otherwise outlive this object.
void DirectManager::OnDestroy() {
    if (Instance.get() == this) Instance = nullptr;
    IsLastDirect = false;
}

float DirectManager::ChaseTime() const {
    return ComfortOptions::ReduceMotion() ? std::min(cameraMoveTime, ComfortOptions::kReducedChaseSeconds)
                                          : cameraMoveTime;
}

// --- last direct --------------------------------------------------------------------------------

void DirectManager::Active(const std::vector<Actor*>& list, Camera* camera, const HitData& hit,
                           const std::function<void(const HitData&)>& onBulletHit) {
    actors.clear();
    for (Actor* a : list) actors.emplace_back(a);
    activeCamera = camera;
    hitData = hit;
    call = onBulletHit;
    IsLastDirect = true;
    slowMotions = 0;
    chaseFrameTime = 0.0f;
    if (camera) {
        camera->nearClipPlane = 0.01f;
        camera->transform()->SetParent(nullptr, true);
    }
    if (GameManager* gm = GameManager::Instance.get()) gm->OnDirectMode();
    for (const Ref<Actor>& a : actors)
        if (a)
            if (auto* skin = a->GetComponentInChildren<SkinnedMeshRenderer>())
                skin->updateWhenOffscreen = true;
    StartCoroutine(DirectMovement());
}

// The chase returns at once without a camera, yet the callback and the clean-up below still run,
// so the shot gets its result either way.
Routine DirectManager::DirectMovement() {
    if (GameSound* s = GameSound::Instance.get()) s->PlaySoundLastShot();
    co_await NextFrame();

    Ref<GameObject> projectile;
    Camera* cam = activeCamera.get();
    if (projectilePrefab && cam) {
        Transform* t = cam->transform();
        projectile =
            Instantiate(projectilePrefab.get(), t->position() + t->forward() - t->up() * 0.5f, t->rotation());
        // The flight is 0.1 s shorter than the chase, so the projectile bursts first: a chase of
        // 1.5 s gives a flight of 1.4 s.
        if (projectile)
            if (auto* flight = projectile->GetComponent<ParticleCollisionInstance>())
                flight->TweenMove(hitData.point, ChaseTime() - 0.1f, Ease::Linear, hitData);
    }
    GameManager* gm = GameManager::Instance.get();
    if (gm) {
        gm->EnableMangaFlashFilter(true);
        gm->EnableRadialBlurFilter(true);
        gm->EnableRanbowFilter(false);
    }
    co_await RunMovementCamera(projectile);
    // Fetched again because the stage controller may have gone during the awaited chase.
    gm = GameManager::Instance.get();
    if (gm) {
        gm->EnableMangaFlashFilter(false);
        gm->EnableRadialBlurFilter(false);
    }
    // IsLastDirect is still true while the callback runs; it drops only afterwards.
    if (call) call(hitData);
    actors.clear();
    IsLastDirect = false;
}

Routine DirectManager::RunMovementCamera(Ref<GameObject> projectile) {
    Camera* cam = activeCamera.get();
    if (!cam) co_return;
    const float moveTime = ChaseTime();
    Transform* t = cam->transform();
    const Vector3 start = t->position();
    // Stops 2.5 units short of the hit along the starting view: a hit at (0, 1, 20) seen along +Z
    // gives (0, 1, 17.5).
    const Vector3 end = hitData.point - t->forward() * 2.5f;
    if (!ComfortOptions::ReduceMotion()) (void)DOShakePosition(t, moveTime, 1.5f, 10, 180.0f, false, false);
    float f = 0.0f;
    size_t i = 0;
    scaleTime = 1.0f;
    // An empty actor list skips the chase altogether.
    while (f <= moveTime && i < actors.size()) {
        co_await NextFrame();
        // The camera may be destroyed between frames, so its pointer is read anew after the wait.
        cam = activeCamera.get();
        if (!cam) co_return;
        t = cam->transform();
        if (projectile) {
            t->LookAt(projectile->transform()->position());
            if (auto* flight = projectile->GetComponent<ParticleCollisionInstance>())
                flight->scaleTime = scaleTime;
        }
        t->setPosition(start + (end - start) * std::clamp(f / moveTime, 0.0f, 1.0f));
        // Actors are taken in list order, at most one a frame. The bound keeps i below the size,
        // so the last entry is not triggered here and time alone ends the loop.
        if (i + 1 < actors.size()) {
            Actor* a = actors[i].get();
            const Vector3 p = projectile ? projectile->transform()->position() : start;
            if (a && glm::length(p - a->transform()->position()) < 3.0f) {
                a->OnTriggerHit(HitData{});
                // A pass during a slowdown neither restarts nor lengthens it.
                if (!slowFlag) StartCoroutine(RunScaleTime());
                ++i;
            } else if (!a) {
                ++i;  // a character gone meanwhile is passed over
            }
        }
        // f runs on slowed time and chaseFrameTime on frame time. A slow second adds only 0.01 to
        // f, so a 1.5 s chase with one slowdown lasts about 2.5 s.
        f += Time::deltaTime() * scaleTime;
        chaseFrameTime += Time::deltaTime();
    }
}

Routine DirectManager::RunScaleTime() {
    slowFlag = true;
    scaleTime = 0.01f;
    ++slowMotions;
    co_await Seconds(1.0f);
    scaleTime = 1.0f;
    slowFlag = false;
}

// --- failed direct ------------------------------------------------------------------------------

void DirectManager::ActiveFailedDirect(Camera* camera, Enemy* target) {
    activeCamera = camera;
    if (camera) camera->transform()->SetParent(nullptr, true);
    if (GameManager* gm = GameManager::Instance.get()) gm->OnDirectMode();
    StartCoroutine(RunLastFailedDirect(target));
}

// The end rule is checked even when the target or the camera is gone, since the camera move then
// just returns.
Routine DirectManager::RunLastFailedDirect(Ref<Enemy> target) {
    if (target) {
        target->transform()->setRotation(Quat::Identity());
        if (Animator* a = target->GetComponentInChildren<Animator>()) {
            a->setEnabled(true);
            a->applyRootMotion = true;
            a->CrossFade("ClimbingEnd", 0.05f, 0);
        }
    }
    co_await RunMovementFailedCamera(target, 3.25f);
    co_await NextFrame();
    if (GameManager* gm = GameManager::Instance.get())
        gm->CheckGameEndRule(GameManager::GameEndRuleType::EnemyGole);
}

Routine DirectManager::RunMovementFailedCamera(Ref<Enemy> target, float time) {
    Camera* cam = activeCamera.get();
    if (!cam || !target) co_return;
    auto headOf = [](Enemy* e) { return e->Head() ? e->Head()->position() : e->transform()->position(); };
    Transform* t = cam->transform();
    const Vector3 start = t->position();
    // The end point is fixed here from the head's first position; later movement of the target
    // does not shift it.
    const Vector3 end = headOf(target.get()) - t->forward() * 2.5f;
    const Quaternion q0 = t->rotation();
    float f = 0.0f;
    while (f <= time) {
        co_await NextFrame();
        cam = activeCamera.get();
        if (!cam) co_return;
        t = cam->transform();
        const float k = std::clamp(f / time, 0.0f, 1.0f);
        if (target) {
            const Quaternion r = Quat::FromToRotation(t->forward(), headOf(target.get()) - t->position());
            t->setRotation(Quat::Lerp(q0, r, k));
        }
        t->setPosition(start + (end - start) * k);
        f += Time::deltaTime();
    }
}
