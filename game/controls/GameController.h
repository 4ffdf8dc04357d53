#pragma once
// GameController: the player rig, the pivot the main camera orbits and looks at. It owns the two
// modes of the controls (control mode, sniper mode), attaches and places the camera, rebuilds the
// camera's look at the rig every frame and then lets the aim, the recoil and the bolt roll turn it,
// switches gestures between the free-look and the scope view, answers the HUD's aim, out, zoom and
// turn buttons, and hands the current weapon's numbers to recoil, bolt, scope and target tracking.
//
// Index: fields · modes and properties · lifecycle · buttons · weapon hand-over · camera.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"

#include <memory>
#include <vector>

namespace engine {
class Camera;
class GameObject;
namespace ui {
class Image;
class RectTransform;
}  // namespace ui
}  // namespace engine

class EdgeAiming;
class GameAiming;
class GameControlFov;
class GameControlRotate;
class GameControlShot;
class GameControlViewImpl;
class GameControlZoom;
class GameRecoil;
class RollingBoltAction;
class ScopeActionManager;

class GameController : public engine::Behaviour {
public:
    enum ControlMode { CONTROL_MODE_NONE = 0, CONTROL_MODE_01 = 1, CONTROL_MODE_MAX = 2 };
    enum SniperMode { SNIPER_MODE_NONE = 0, SNIPER_MODE_ZOOM = 1, SNIPER_MODE_MAX = 2 };

    GameController();
    ~GameController() override;

    // --- fields, in declaration order ---
    float aimingSensi = 3.0f;
    float transSensi = 1.0f;
    float pinchSensi = 1.0f;
    engine::Vector3 cameraDistance{1, 1, 1};  // x, y: distance limits; z: camera distance
    float maxTransDistance = 16.0f;
    engine::Vector3 rotateAngleVertical{1, 1, 1};  // x, y: altitude limits; z: initial elevation
    float initRotateAngleHorizontal = 0.0f;
    float initCameraPitch = 0.0f;       // authored, not read
    engine::Vector3 fovRange{1, 1, 1};  // x, y: pinch limits; z: base field of view
    float fovSpare = 10.0f;
    float aimingAngleVerticalMin = 90.0f;
    float aimingAngleVerticalMax = 90.0f;
    float aimingAngleHorizontalMin = 90.0f;
    float aimingAngleHorizontalMax = 90.0f;
    engine::Ref<ScopeActionManager> scopeActionManager;
    engine::Ref<engine::GameObject> buttonShot;
    engine::Ref<engine::GameObject> buttonAim;
    engine::Ref<engine::GameObject> buttonOut;
    engine::Ref<engine::GameObject> targetProgress;
    std::vector<engine::Ref<engine::GameObject>> swipeAllowedUI;
    engine::Ref<engine::ui::Image> imageLeft, imageRight, imageUp, imageDown;
    engine::Ref<engine::ui::RectTransform> rectLeft, rectRight, rectTop, rectBottom;
    engine::Ref<engine::ui::RectTransform> rectLT, rectRT, rectLB, rectRB;
    ControlMode dControlMode = CONTROL_MODE_NONE;
    SniperMode dSniperMode = SNIPER_MODE_NONE;
    engine::Ref<engine::GameObject> controllerCamera;

    // --- modes and properties ---
    float FovBase() const { return fovRange.z; }
    ControlMode DControlMode() const { return dControlMode; }
    SniperMode DSniperMode() const { return dSniperMode; }
    GameAiming* GetGameAiming() const { return gameAiming.get(); }
    GameRecoil* GetGameRecoil() const { return gameRecoil.get(); }
    RollingBoltAction* GetRollingBoltAction() const { return rollingBoltAction.get(); }
    EdgeAiming* GetEdgeAiming() const { return edgeAiming.get(); }

    // --- lifecycle ---
    void Start() override;
    void Update() override;
    void LateUpdate() override;

    void Initialized();
    void CameraResetAfterIntro();
    void StopController();
    void StartMinigunMode();

    // --- buttons ---
    void OnAimButtonDown();
    void OnAimButtonUp();
    void OnOutButtonDown() {}
    void OnSniperZoomButtonClick();
    void OnSniperZoomOut(bool immediate);
    void OnSniperOutButtonClick() { OnSniperZoomOut(false); }
    void OnLeftButtonClick();
    void OnRightButtonClick();
    void SetOutButtonVisible(bool visible);
    void SetAimButtonVisible(bool visible);
    void InitRecommendedCamera();
    void InitializeControlMode();
    void OnControlModeButtonClick();
    void OnControlModeChanged() { OnSniperModeChanged(); }

    // --- weapon hand-over ---
    void InitializeWeaponData();

    // --- camera ---
    void ResetWaveCamera(engine::Vector3 view, bool direct);
    void SetControllerCameraTransform(float rotH, float rotV, float dist, float fov);
    // Look at the rig, then aim, recoil and bolt roll, in that order.
    void UpdateMainCamera();
    void UpdateEdgeAiming();
    void OnSniperModeChanged();

    // Fingers on the screen now (touches that ended this frame excluded).
    static int ActiveTouchCount();

    // The plain parts, created with the controller.
    std::unique_ptr<GameAiming> gameAiming;
    std::unique_ptr<GameRecoil> gameRecoil;
    std::unique_ptr<RollingBoltAction> rollingBoltAction;
    std::unique_ptr<EdgeAiming> edgeAiming;

private:
    void SetTargetProgressActive(bool active);
    engine::Camera* ControllerCamera() const;
};
