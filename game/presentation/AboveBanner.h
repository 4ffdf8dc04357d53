#pragma once
// Keeps a stretched panel's bottom edge above the ad banner (and the safe area), so the buttons
// and counters anchored to its bottom are never under the banner. Follows the banner as it comes
// and goes; the authored bottom anchor is the lowest the panel goes.

#include "engine/core/Component.h"

class AboveBanner : public engine::Behaviour {
public:
    void Awake() override;
    void LateUpdate() override;
    // The fit for a banner top at `bottomPixels` on a screen `screenHeight` pixels high.
    void Fit(float bottomPixels, float screenHeight);

private:
    float authoredBottom_ = 0.0f;
    float applied_ = -1.0f;
};
