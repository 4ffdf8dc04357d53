#pragma once
// The field-of-view driver: tweens the main camera's field of view, and in free look lets a pinch
// zoom with an elastic band beyond the limits that springs back when the fingers lift.

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"

class GameControlFov : public engine::Behaviour {
public:
    float pinchSensi = 1.0f;
    float fovMin = 40.0f;
    float fovMax = 60.0f;
    float fovSpare = 10.0f;  // degrees of elastic band beyond each limit
    bool runfovComplete = true;

    void Start() override;

    // Negative widens, positive narrows; beyond a limit the effect shrinks to nothing at fovSpare.
    void PinchIncreaseFov(float delta);
    void CheckPinchIncreaseEnd();
    void StartPinchReverse();
    void ChangeFov(float fov, float duration);
    bool IsComplete() const { return runfovComplete; }

private:
    engine::Routine RunFov(float fov, float duration);
    engine::RoutineHandle change_;
};
