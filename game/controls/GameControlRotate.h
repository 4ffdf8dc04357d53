#pragma once
// The rig turner: eased turns of the rig about the up axis, eased changes of the camera's
// elevation and distance, and decaying stick turns. A set request while its follower is still
// moving is ignored, so a second turn-button press mid-turn does nothing.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/controls/InterpolationFloat.h"

#include <memory>

namespace engine {
class GameObject;
}

class GameControlRotate : public engine::Behaviour {
public:
    enum RotateMode { ROTATE_MODE_01 = 0, ROTATE_MODE_02 = 1, ROTATE_MODE_MAX = 2 };

    float rotateSensi = 2.5f;  // degrees per unit of turn step
    float minCameraAltitude = 0.0f;
    float maxCameraAltitude = 45.0f;
    engine::Ref<engine::GameObject> mainCamera;
    std::unique_ptr<IncreaseInterpolationFloat> horizontalDelta;
    std::unique_ptr<IncreaseInterpolationFloat> verticalDelta;
    std::unique_ptr<IncreaseInterpolationFloat> horizontalAngle;
    std::unique_ptr<IncreaseInterpolationFloat> verticalAngle;
    std::unique_ptr<IncreaseInterpolationFloat> cameraDistance;
    RotateMode dRotateMode = ROTATE_MODE_02;

    GameControlRotate();
    ~GameControlRotate() override;

    float RotateSensi() const { return rotateSensi; }
    void SetRotateSensi(float s) { rotateSensi = s; }
    RotateMode DRotateMode() const { return dRotateMode; }

    void Start() override;
    void Update() override;

    void SetRotateHorizontalDelta(float delta, float duration);
    void SetRotateHorizontalTo(float angle, float duration);
    void SetRotateVerticalDelta(float delta, float duration);
    void SetRotateVerticalTo(float angle, float duration);
    void SetCameraDistanceDelta(float delta, float duration);
    void SetCameraDistanceTo(float distance, float duration);
    void MoveToNextView(float deltaH, float targetH, float targetD, float duration);
    void StickRotateHorizontal(float delta);
    void StickRotateVertical(float delta);
    void OnChangeRotateMode();

    // The camera's elevation above the rig, degrees.
    float CurrentElevation() const;

private:
    engine::Transform* Camera() const;
    void ApplyTurnStep(float d);
    void ApplyElevation(float elevation);
    void StartFollower(IncreaseInterpolationFloat& f, float from, float to, float duration);
};
