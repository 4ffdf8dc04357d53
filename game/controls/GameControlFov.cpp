/*
 * Changes the main camera's field of view in two ways: a pinch writes it directly, with growing
 * resistance outside the limits, and ChangeFov tweens it from a coroutine. runfovComplete joins
 * the two, since the spring-back after a pinch waits until no timed change is running.
 */
#include "game/controls/GameControlFov.h"

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraTweens.h"
#include "engine/tween/Tween.h"
#include "game/controls/GameController.h"

using namespace engine;

void GameControlFov::Start() {
    if (GameController* gc = GetComponent<GameController>()) {
        pinchSensi = gc->pinchSensi;
        fovMin = gc->fovRange.x;
        fovMax = gc->fovRange.y;
        fovSpare = gc->fovSpare;
    }
}

void GameControlFov::PinchIncreaseFov(float delta) {
    Camera* cam = Camera::main();
    if (!cam) return;
    const float fov = cam->fieldOfView;
    float overshoot = 0;
    if (delta < 0 && fov > fovMax)
        overshoot = fov - fovMax;
    else if (delta > 0 && fov < fovMin)
        overshoot = fovMin - fov;
    // With fovMax 60, fovSpare 10 and a view already at 64, widening has an overshoot of 4 and
    // moves at 0.6 of the normal rate. Pinching back towards the range has no overshoot and keeps
    // full rate.
    const float factor =
        fovSpare > 0 ? Mathf::Clamp01((fovSpare - overshoot) / fovSpare) : (overshoot > 0 ? 0.0f : 1.0f);
    cam->fieldOfView = fov - factor * pinchSensi * delta;
}

void GameControlFov::CheckPinchIncreaseEnd() {
    if (GameController::ActiveTouchCount() > 1 || !runfovComplete) return;
    StartPinchReverse();
}

void GameControlFov::StartPinchReverse() {
    Camera* cam = Camera::main();
    if (!cam) return;
    if (cam->fieldOfView > fovMax)
        ChangeFov(fovMax, 0.3f);
    else if (cam->fieldOfView < fovMin)
        ChangeFov(fovMin, 0.3f);
}

void GameControlFov::ChangeFov(float fov, float duration) {
    runfovComplete = false;
    if (change_) StopCoroutine(change_);
    if (gameObject()->activeInHierarchy()) change_ = StartCoroutine(RunFov(fov, duration));
}

Routine GameControlFov::RunFov(float fov, float duration) {
    runfovComplete = false;
    if (Camera* cam = Camera::main()) {
        // Ends earlier tweens on this camera so that two do not write the field of view at once.
        Tween::Kill(cam);
        (void)DOFieldOfView(cam, fov, duration).SetEase(Ease::OutCubic);
    }
    co_await Seconds(duration);
    co_await NextFrame();
    runfovComplete = true;
}
