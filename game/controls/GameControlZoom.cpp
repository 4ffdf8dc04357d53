/*
 * Steps the scope through the weapon's zoom levels and undoes it all on leaving. zoomIndex holds
 * the state: ZoomIn raises it and applies that step, and ZoomOut sets it back to -1 and restores
 * the base field of view. The first step also starts the camera move and opens the scope, while
 * later steps change just the field of view and play a sound. Swipes aim with a sensitivity scaled
 * to the current view.
 */
#include "game/controls/GameControlZoom.h"

#include "game/data/GameSettings.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "game/controls/EdgeAiming.h"
#include "game/controls/GameAiming.h"
#include "game/controls/GameControlFov.h"
#include "game/controls/GameController.h"
#include "game/controls/ScopeActionManager.h"
#include "game/data/SniperData.h"
#include "game/data/StageManager.h"
#include "game/data/TovelFunc.h"
#include "game/presentation/GameUI.h"
#include "game/stage/GameManager.h"
#include "game/world/BodyIKControl.h"
#include "game/world/WeaponManager.h"
#include "game/presentation/GameSound.h"

using namespace engine;

namespace {
// No stage, no weapon (a rig on its own); in a stage the manager exists from its set-up on.
const WeaponData* Weapon() { return GameManager::Instance ? GameManager::CurrentWeapon() : nullptr; }
// The manager is checked first so that WeaponManager is not asked for outside a stage.
WeaponSound* Sound() {
    WeaponManager* wm = GameManager::Instance ? WeaponManager::Instance() : nullptr;
    return wm ? wm->WeaponSound() : nullptr;
}
int StepCount(const WeaponData* w) { return w ? static_cast<int>(w->zoomFovList.size()) : 0; }
}  // namespace

// For a weapon with two steps, index -1 gives 0, 0 gives 1 and 1 gives -1. Without a weapon the
// step count is 0, so the unzoomed index gives -1 at once.
int GameControlZoom::GetNextZoomIndex() const {
    const int next = zoomIndex + 1;
    return next == StepCount(Weapon()) ? -1 : next;
}

int GameControlZoom::ZoomIn() {
    const WeaponData* weapon = Weapon();
    zoomIndex += 1;
    // A weapon without zoom steps has no scope: the click leaves at once.
    if (zoomIndex >= StepCount(weapon)) {
        ZoomOut(false);
        return -1;
    }
    // A missing weapon counts as zero steps and has already left above, so the pointer can be used
    // from here on.
    const Vector2 step = weapon->zoomFovList[static_cast<size_t>(zoomIndex)];
    if (GameControlFov* fov = GetGameControlFov()) fov->ChangeFov(step.x, weapon->zoomingDuration);
    if (zoomIndex == 0) {
        // Zooming in and out share one handle, so a move still running is stopped before its
        // opposite starts.
        if (move_) StopCoroutine(move_);
        if (gameObject()->activeInHierarchy())
            move_ = StartCoroutine(RunControlZoom(true, weapon->zoomingDuration));
        if (GameController* gc = GetGameController())
            if (gc->scopeActionManager) gc->scopeActionManager->Open(weapon->scopeIndex);
        if (WeaponSound* sound = Sound()) sound->PlaySoundAiminZoomin();
    } else if (WeaponSound* sound = Sound()) {
        sound->PlaySoundZoomin();
    }
    if (dynamic_cast<const SniperData*>(weapon)) TovelFunc::SetBGMEQValue(true);
    return zoomIndex;
}

void GameControlZoom::ZoomOut(bool immediate) {
    const WeaponData* weapon = Weapon();
    const float duration = weapon ? weapon->zoomingDuration : 0.3f;
    zoomIndex = -1;
    GameController* gc = GetGameController();
    if (GameControlFov* fov = GetGameControlFov()) {
        // The immediate way ends the running field-of-view tween before writing the base value, as
        // the tween would otherwise overwrite it. It starts no camera move and plays no sound.
        if (immediate) {
            if (Camera* cam = Camera::main()) {
                Tween::Kill(cam);
                if (gc) cam->fieldOfView = gc->FovBase();
            }
        } else {
            fov->ChangeFov(gc ? gc->FovBase() : 60.0f, duration);
            if (move_) StopCoroutine(move_);
            if (gameObject()->activeInHierarchy()) move_ = StartCoroutine(RunControlZoom(false, duration));
        }
    }
    if (gc && gc->scopeActionManager) gc->scopeActionManager->Close(immediate);
    if (!immediate)
        if (WeaponSound* sound = Sound()) sound->PlaySoundZoomout();
    if (dynamic_cast<const SniperData*>(weapon)) TovelFunc::SetBGMEQValue(false);
}

// Starts the camera's move to the stage's zoom point, or back to its second camera point, and ends
// without waiting; the tween carries the motion. Without a stage, target point or main camera
// nothing happens.
Routine GameControlZoom::RunControlZoom(bool zoom, float time) {
    GameManager* gm = GameManager::Instance.get();
    Stage* stage = gm ? gm->currentStage.get() : nullptr;
    Transform* target =
        stage ? (zoom ? stage->zoomCameraTrans.get() : stage->secondCameraTrans.get()) : nullptr;
    Camera* cam = Camera::main();
    if (!target || !cam) co_return;
    // An earlier move must end first, or two tweens would pull the same transform towards
    // different points.
    Tween::Kill(cam->transform());
    (void)DOMove(cam->transform(), target->position(), time).SetEase(Ease::OutCubic);
    // A target exists only when there is a manager, so gm needs no test here. The actor's IK is
    // off while zoomed and on again afterwards.
    if (gm->userActor)
        if (auto* ik = gm->userActor->GetComponentInChildren<BodyIKControl>()) ik->ikActive = !zoom;
    co_return;
}

void GameControlZoom::Update() {
    if (isStopped) return;
    if (GameController* gc = GetGameController()) gc->GetEdgeAiming()->UpdateEdgeAiming();
}

void GameControlZoom::OnSwipeAction(const Gesture& g) {
    if (isStopped || !CheckSwipeAllowedUI(g)) return;
    GameController* gc = GetGameController();
    if (!gc || gc->GetEdgeAiming()->GetEdgeSelected(g.position) != 0) return;
    const Camera* cam = Camera::main();
    // The scale is worked out from the current field of view against the base one, so swipe
    // sensitivity can follow the zoom.
    const float scale = GameSettings::Instance().AimScale(cam ? cam->fieldOfView : 0.0f, gc->FovBase());
    gc->GetGameAiming()->OnAimingAction(g.deltaPosition, gc->aimingSensi * scale);
    GameManager* gm = GameManager::Instance.get();
    if (gm && gm->UI) gm->UI->SetMoveToDrag(false);
}
