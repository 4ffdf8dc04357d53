/*
 * Plays the finale as one coroutine chain: Active stores the target, camera and callback, and
 * DirectMovement runs the camera and avatar sequence, then the callback. The target doubles as the
 * "finale running" flag that IsLastDance reads. It is fetched again after the waits, and the
 * sequence ends early if it has gone.
 */
#include "game/presentation/LastDanceManager.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/tween/TransformTweens.h"
#include "game/data/LocalFile.h"
#include "game/data/StageManager.h"
#include "game/data/TovelFunc.h"
#include "game/presentation/GameEffect.h"
#include "game/presentation/GameSound.h"
#include "game/stage/GameManager.h"
#include "game/world/BodyIKControl.h"
#include "game/world/FlyPathRoute.h"

using namespace engine;

void LastDanceManager::OnDestroy() {
    // The test keeps a late destroy of an old manager from clearing an Instance that a newer one
    // has set.
    if (Instance.get() == this) Instance = nullptr;
}

void LastDanceManager::Active(GameObject* t, Camera* camera, std::function<void()> fn) {
    target = t;
    activeCamera = camera;
    call = std::move(fn);
    if (camera) {
        camera->nearClipPlane = 0.01f;
        // Detached with its world pose kept, so the camera does not jump and no parent drags it
        // during the tweens.
        camera->transform()->SetParent(nullptr, true);
    }
    if (GameManager* gm = GameManager::Instance.get()) gm->OnLastDanceMode();
    StartCoroutine(DirectMovement());
}

Routine LastDanceManager::DirectMovement() {
    co_await RunMovementCamera();
    // Reached even when the sequence stopped early for want of a target. The target is cleared
    // afterwards, so IsLastDance is still true inside the callback.
    if (call) call();
    target = nullptr;
}

Routine LastDanceManager::RunMovementCamera() {
    GameObject* t = target.get();
    if (!t) co_return;
    GameManager* gm = GameManager::Instance.get();
    StageManager* sm = StageManager::Instance();
    // The game manager's current stage wins; the stage manager's is used when there is none.
    Stage* stage = gm && gm->currentStage ? gm->currentStage.get() : (sm ? sm->GetStage() : nullptr);
    Transform* spot = stage ? stage->lastDanceCameraTrans.get() : nullptr;
    Camera* cam = activeCamera.get();
    if (spot && cam) (void)DOMove(cam->transform(), spot->position(), cameraMoveTime);
    co_await Seconds(cameraMoveTime);

    t = target.get();
    if (!t) co_return;
    Animator* animator = t->GetComponentInChildren<Animator>();
    // Stays 0 when the controller has no clip of that name, and the wait below is then zero
    // seconds.
    float turn = 0.0f;
    if (animator && animator->hasController())
        for (const auto& clip : animator->runtimeAnimatorController().animationClips())
            if (clip && clip->name() == "Quick180Turn") turn = clip->length();
    cam = activeCamera.get();
    if (spot && cam) (void)DORotateQuaternion(cam->transform(), spot->rotation(), 0.25f);
    if (animator) {
        animator->CrossFade("Quick180Turn", 0.05f, -1, 0.0f);
        co_await Seconds(turn);
    }

    t = target.get();
    if (!t) co_return;
    if (auto* spotW = t->GetComponentInChildren<AttackWeaponSpot>())
        TovelFunc::DestroyChildren(spotW->transform());
    if (auto* ik = t->GetComponentInChildren<BodyIKControl>()) ik->ikActive = false;
    if (GameSound* s = GameSound::Instance.get()) s->PlaySoundStageSuccess();
    if (GameEffect* fx = GameEffect::Instance.get()) fx->PlayGameFinishedEffect(t->transform());
    animator = t->GetComponentInChildren<Animator>();
    if (animator) {
        LocalFile* file = LocalFile::Instance();
        const std::string dance =
            file && file->inventorySaveData.selectDance ? *file->inventorySaveData.selectDance : "";
        animator->CrossFade(dance, 0.25f, -1, 0.0f);
        dancePlayed = dance;
    }
}
