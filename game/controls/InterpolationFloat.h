#pragma once
// Per-frame value followers: `InterpolationFloat` moves its value toward a target at a constant
// speed; `IncreaseInterpolationFloat` lets a second follower move that speed, so a motion can
// start fast and slow down (or the opposite) and still arrive on time.

#include <memory>

class InterpolationFloat {
public:
    virtual ~InterpolationFloat() = default;

    float fValue = 0.0f;
    float fSpeed = 1.0f;  // units per second
    float fTarget = 0.0f;
    int nDirection = 0;  // +1 or -1 while moving, 0 when complete
    bool bSkipNext = false;

    float Value() const { return fValue; }
    void SetValue(float v) { fValue = v; }
    float Target() const { return fTarget; }
    // Also sets the direction of travel.
    void SetTarget(float target);

    virtual void Update();
    void SetComplete() { nDirection = 0; }
    bool IsComplete() const { return nDirection == 0; }
    // The speed that covers the remaining distance in `duration` seconds (> 0).
    virtual void SetDuration(float duration);
    void SetSkipNextUpdate() { bSkipNext = true; }
    bool GetSkipNextUpdate();
};

class IncreaseInterpolationFloat : public InterpolationFloat {
public:
    IncreaseInterpolationFloat();

    std::unique_ptr<InterpolationFloat> incSpeed;

    void Update() override;
    // A constant speed.
    void SetDuration(float duration) override;
    // A speed ramping linearly by `accel` (units per second squared) around the mean; an
    // acceleration that would make the start speed negative is held at 90 % of that bound.
    void SetDuration(float duration, float accel);
};
