/*
 * Coordinates the rig: it owns the aiming, recoil, bolt and edge-aiming helpers, places the camera
 * and decides which gesture view is enabled. Buttons change dSniperMode or dControlMode, and
 * OnSniperModeChanged turns those two values into enabled or disabled views. Initialized has to
 * run before the camera methods do anything, since it finds the camera and parents it to the rig.
 * After that LateUpdate points the camera at the rig and lets the helpers work on it.
 */
#include "game/controls/GameController.h"

#include "game/data/GameSettings.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/TouchButton.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "game/controls/EdgeAiming.h"
#include "game/controls/GameAiming.h"
#include "game/controls/GameControlRotate.h"
#include "game/controls/GameControlView.h"
#include "game/controls/GameControlZoom.h"
#include "game/controls/GameRecoil.h"
#include "game/controls/RollingBoltAction.h"
#include "game/controls/ScopeActionManager.h"
#include "game/data/LocalFile.h"
#include "game/data/MinigunData.h"
#include "game/data/WeaponData.h"
#include "game/presentation/GameUI.h"
#include "game/stage/GameManager.h"
#include "game/world/TargetProgress.h"
#include "game/world/WeaponManager.h"

#include <cmath>
#include <limits>

using namespace engine;

GameController::GameController()
    : gameAiming(std::make_unique<GameAiming>()),
      gameRecoil(std::make_unique<GameRecoil>()),
      rollingBoltAction(std::make_unique<RollingBoltAction>()),
      edgeAiming(std::make_unique<EdgeAiming>()) {}

// Defined here, where the helper types are complete, as destroying their unique_ptr members
// requires.
GameController::~GameController() = default;

namespace {
// No stage, no weapon (a rig on its own); in a stage the manager exists from its set-up on.
const WeaponData* Weapon() { return GameManager::Instance ? GameManager::CurrentWeapon() : nullptr; }
}  // namespace

// Counts fingers still down. A touch that has ended or been cancelled can still be in the list,
// and counting it would delay the scope's release in Update.
int GameController::ActiveTouchCount() {
    int n = 0;
    for (const Touch& t : Input::touches())
        if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) ++n;
    return n;
}

Camera* GameController::ControllerCamera() const {
    return controllerCamera ? controllerCamera->GetComponent<Camera>() : nullptr;
}

// --- lifecycle ----------------------------------------------------------------------------

void GameController::Start() { edgeAiming->InitEdgeAiming(*this); }

void GameController::Update() {
    if (dynamic_cast<const MinigunData*>(Weapon())) return;
    GameManager* gm = GameManager::Instance.get();
    if (gm && gm->isPaused) return;
    // With the aim set to toggle the scope stays up until the out button (or the aim binding again).
    if (GameSettings::Instance().aimMode == GameSettings::AimMode::Toggle) return;
    // In the remaining aim modes the scope is held by touch: once no finger is down it closes as
    // if the aim button had been released. The minigun returns early above, so lifting the finger
    // does not end its zoom.
    if (dSniperMode == SNIPER_MODE_ZOOM && ActiveTouchCount() == 0) OnAimButtonUp();
}

void GameController::LateUpdate() { UpdateMainCamera(); }

void GameController::Initialized() {
    if (LocalFile* file = LocalFile::Instance()) {
        file->GameOptionLoad();
        GameSettings::Instance().Load();
        file->ApplyRotateSensi();
        file->ApplyAimingSensi();
    }
    rollingBoltAction->shotButton = buttonShot;
    controllerCamera = GameObject::FindWithTag("MainCamera");
    if (controllerCamera) {
        // The camera must be a child of the rig before it is placed, because
        // SetControllerCameraTransform writes a local position.
        controllerCamera->transform()->SetParent(transform(), true);
        SetControllerCameraTransform(initRotateAngleHorizontal, rotateAngleVertical.z, cameraDistance.z,
                                     fovRange.z);
    }
    CameraResetAfterIntro();
}

// Brings weapon, camera, aiming limits and views back to their starting state. The camera is
// placed before the aiming is initialised and before UpdateMainCamera runs the helpers on it.
void GameController::CameraResetAfterIntro() {
    InitializeWeaponData();
    SetControllerCameraTransform(initRotateAngleHorizontal, rotateAngleVertical.z, cameraDistance.z,
                                 fovRange.z);
    gameAiming->InitializeCamera(0, aimingAngleVerticalMax, aimingAngleHorizontalMax, aimingAngleVerticalMin,
                                 aimingAngleHorizontalMin);
    UpdateMainCamera();
    dControlMode = CONTROL_MODE_01;
    OnSniperModeChanged();
}

void GameController::StopController() {
    // Leaving the scope comes first because it can enable the free-look view again through
    // OnSniperModeChanged; the last step then switches that view off.
    OnSniperZoomOut(true);
    if (controllerCamera) controllerCamera->transform()->SetParent(nullptr, true);
    controllerCamera = nullptr;
    if (auto* view = GetComponent<GameControlViewImpl>()) view->setEnabled(false);
}

// Enters the scope like the aim button does, but hides both the aim and out buttons, so neither is
// offered for leaving it.
void GameController::StartMinigunMode() {
    OnSniperZoomButtonClick();
    SetAimButtonVisible(false);
    SetOutButtonVisible(false);
    SetTargetProgressActive(true);
}

// --- buttons ------------------------------------------------------------------------------

void GameController::OnAimButtonDown() {
    OnSniperZoomButtonClick();
    SetAimButtonVisible(false);
    SetOutButtonVisible(true);
    SetTargetProgressActive(true);
    if (GameManager* gm = GameManager::Instance.get())
        if (gm->UI) gm->UI->SetMoveToDrag(true);
}

void GameController::OnAimButtonUp() {
    OnSniperZoomOut(false);
    SetAimButtonVisible(true);
    SetOutButtonVisible(false);
    SetTargetProgressActive(false);
}

void GameController::OnSniperZoomButtonClick() {
    GameControlZoom* zoom = GetComponent<GameControlZoom>();
    if (!zoom) return;
    // The mode is taken from the step ZoomIn is about to make, so it must be read before that call
    // moves the index. With two zoom steps, the first two clicks give the zoom mode and the third
    // gives none, and its ZoomIn then leaves the scope.
    dSniperMode = zoom->GetNextZoomIndex() >= 0 ? SNIPER_MODE_ZOOM : SNIPER_MODE_NONE;
    OnSniperModeChanged();
    zoom->ZoomIn();
}

void GameController::OnSniperZoomOut(bool immediate) {
    // Outside the zoom mode this does nothing, so repeated calls do not replay the zoom-out.
    if (dSniperMode != SNIPER_MODE_ZOOM) return;
    if (GameControlZoom* zoom = GetComponent<GameControlZoom>()) zoom->ZoomOut(immediate);
    dSniperMode = SNIPER_MODE_NONE;
    OnSniperModeChanged();
}

void GameController::OnLeftButtonClick() {
    // A quarter turn in 0.9 seconds, the same 100 degrees per second that ResetWaveCamera uses.
    if (auto* rotate = GetComponent<GameControlRotate>()) rotate->SetRotateHorizontalDelta(90.0f, 0.9f);
}

void GameController::OnRightButtonClick() {
    if (auto* rotate = GetComponent<GameControlRotate>()) rotate->SetRotateHorizontalDelta(-90.0f, 0.9f);
}

void GameController::SetAimButtonVisible(bool visible) {
    if (!buttonAim) return;
    TouchButton* button = buttonAim->GetComponent<TouchButton>();
    if (!button) return;
    // The aim button is hidden through its flag and its label, and its object stays active, unlike
    // the out button, which is deactivated as a whole.
    button->visible = visible;
    if (auto* label = buttonAim->GetComponentInChildren<ui::Text>(true)) label->setEnabled(visible);
}

void GameController::SetOutButtonVisible(bool visible) {
    if (buttonOut) buttonOut->SetActive(visible);
}

void GameController::SetTargetProgressActive(bool active) {
    if (!targetProgress) return;
    targetProgress->SetActive(active);
    // The collider radius is reset on showing, after the object has been activated.
    if (active)
        if (TargetProgress* tp = targetProgress->GetComponent<TargetProgress>())
            tp->ResetTargetColliderRadius();
}

void GameController::InitRecommendedCamera() {
    SetControllerCameraTransform(initRotateAngleHorizontal, rotateAngleVertical.z, cameraDistance.z,
                                 fovRange.z);
}

void GameController::InitializeControlMode() {
    dControlMode = CONTROL_MODE_01;
    OnSniperModeChanged();
}

void GameController::OnControlModeButtonClick() {
    int next = static_cast<int>(dControlMode) + 1;
    // Wraps to the first mode. In a mode other than the first, OnSniperModeChanged leaves the
    // free-look view disabled while unzoomed.
    if (next >= CONTROL_MODE_MAX) next = CONTROL_MODE_01;
    dControlMode = static_cast<ControlMode>(next);
    OnSniperModeChanged();
}

// --- weapon hand-over -------------------------------------------------------------------------

void GameController::InitializeWeaponData() {
    const WeaponData* weapon = Weapon();
    // Recoil and bolt are given the weapon even when it is null, so their Initialize must accept
    // that. The scope scale is set only with a weapon.
    gameRecoil->Initialize(weapon);
    rollingBoltAction->Initialize(weapon);
    if (scopeActionManager && weapon) scopeActionManager->SetScale(weapon->scopeIndex, weapon->scopeScale);
    if (targetProgress)
        if (TargetProgress* tp = targetProgress->GetComponent<TargetProgress>()) tp->Initialize();
}

// --- camera ---------------------------------------------------------------------------------

void GameController::SetControllerCameraTransform(float rotH, float rotV, float dist, float fov) {
    Camera* cam = ControllerCamera();
    if (!controllerCamera) return;
    Transform* ct = controllerCamera->transform();
    const float v = rotV * 3.14159265f / 180.0f;
    // Places the camera behind and above the pivot: an elevation of 30 degrees at distance 50
    // gives y = 25 and z = -43.3.
    ct->setLocalPosition({0, std::sin(v) * dist, -std::cos(v) * dist});
    // Starting from identity makes rotH an absolute heading; without the reset it would add to the
    // previous turn.
    transform()->setRotation(Quat::Identity());
    transform()->Rotate({0, 1, 0}, rotH, Space::World);
    // Measured after the turn, because turning the rig carries its child camera along. A distance
    // of 0 gives no direction, and the camera's rotation is then left alone.
    const Vector3 d = transform()->position() - ct->position();
    if (d != Vector3{0, 0, 0}) ct->setForward(d);
    if (cam) cam->fieldOfView = fov;
}

void GameController::UpdateMainCamera() {
    if (!controllerCamera) return;
    Camera* cam = ControllerCamera();
    Transform* ct = controllerCamera->transform();
    const Vector3 d = transform()->position() - ct->position();
    // A camera sitting on the pivot has no direction to it: keep the last one.
    if (d != Vector3{0, 0, 0}) ct->setForward(d);
    // The helpers run after setForward, which rewrites the camera's direction on each call; a
    // rotation they applied earlier would be lost. The camera pointer is null if the tagged object
    // has no Camera component.
    gameAiming->UpdateAiming(cam);
    gameRecoil->UpdateRecoil(cam);
    rollingBoltAction->UpdateRolling(cam);
}

void GameController::UpdateEdgeAiming() { edgeAiming->UpdateEdgeAiming(); }

// The outgoing view is disabled before the other is enabled, so the two are not subscribed to the
// gestures together.
void GameController::OnSniperModeChanged() {
    auto* view = GetComponent<GameControlViewImpl>();
    auto* zoom = GetComponent<GameControlZoom>();
    if (dSniperMode == SNIPER_MODE_ZOOM) {
        if (view) view->setEnabled(false);
        if (zoom) zoom->setEnabled(true);
    } else {
        if (zoom) zoom->setEnabled(false);
        if (view) view->setEnabled(dControlMode == CONTROL_MODE_01);
    }
}

// The vector packs heading in x, elevation in y and distance in z. A direct reset jumps there and
// restores the default field of view; otherwise the rig turns there over time.
void GameController::ResetWaveCamera(Vector3 view, bool direct) {
    if (direct) {
        SetControllerCameraTransform(view.x, view.y, view.z, fovRange.z);
        return;
    }
    const float deltaH = Mathf::DeltaAngle(transform()->eulerAngles().y, view.x);
    // The duration follows the angle: from heading 10 to 100 the delta is 90 and the turn takes
    // 0.9 seconds. With no angle to turn the duration is 0 and no move is started.
    const float duration = std::fabs(deltaH * 0.01f);
    if (duration > std::numeric_limits<float>::denorm_min())
        if (auto* rotate = GetComponent<GameControlRotate>())
            rotate->MoveToNextView(deltaH, view.y, view.z, duration);
}
