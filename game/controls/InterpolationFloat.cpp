#include "game/controls/InterpolationFloat.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

#include <cmath>

using namespace engine;

void InterpolationFloat::SetTarget(float target) {
    fTarget = target;
    nDirection = fValue < target ? 1 : -1;
}

void InterpolationFloat::Update() {
    if (nDirection == 0) return;
    fValue += fSpeed * static_cast<float>(nDirection) * Time::deltaTime();
    const bool passed = nDirection > 0 ? fValue >= fTarget : fValue <= fTarget;
    if (passed || Mathf::Approximately(fValue, fTarget)) {
        fValue = fTarget;
        nDirection = 0;
    }
}

void InterpolationFloat::SetDuration(float duration) {
    if (duration <= 0.0f) {
        Log::Error("duration must be positive");
        return;
    }
    fSpeed = std::fabs(fTarget - fValue) / duration;
}

bool InterpolationFloat::GetSkipNextUpdate() {
    const bool skip = bSkipNext;
    bSkipNext = false;
    return skip;
}

IncreaseInterpolationFloat::IncreaseInterpolationFloat() : incSpeed(std::make_unique<InterpolationFloat>()) {}

void IncreaseInterpolationFloat::Update() {
    // The step moves at the frame's mean speed: with the speed at the frame's end the ramp would
    // lose half a speed change per frame and arrive late (1.5 degrees short of a 0.9 s turn).
    const float before = incSpeed->fValue;
    incSpeed->Update();
    fSpeed = 0.5f * (before + incSpeed->fValue);
    InterpolationFloat::Update();
    fSpeed = incSpeed->fValue;
}

void IncreaseInterpolationFloat::SetDuration(float duration) {
    InterpolationFloat::SetDuration(duration);
    incSpeed->fValue = fSpeed;
    incSpeed->fTarget = fSpeed;
    incSpeed->nDirection = 0;
}

void IncreaseInterpolationFloat::SetDuration(float duration, float accel) {
    InterpolationFloat::SetDuration(duration);
    if (duration <= 0.0f) return;
    const float v = fSpeed;
    const float bound = 2.0f * v / duration;
    if (std::fabs(accel) >= bound) accel = (accel < 0 ? -1.0f : 1.0f) * 0.9f * bound;
    const float a = accel * duration;
    incSpeed->fValue = v - a / 2.0f;
    incSpeed->SetTarget(v + a / 2.0f);
    incSpeed->SetDuration(duration);
    // A zero ramp is a constant speed: the speed follower has nothing to move.
    if (a == 0.0f) incSpeed->SetComplete();
    fSpeed = incSpeed->fValue;
}
