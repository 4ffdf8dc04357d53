#pragma once
// Layout helpers for devices: FitSafeArea keeps its element inside the screen's safe area
// (vertical anchors only, re-fitted when the safe area changes); FitPadResolution lets a canvas
// on a screen wider than its reference match the height instead.

#include "engine/core/Component.h"
#include "engine/math/Rect.h"

class FitSafeArea : public engine::Behaviour {
public:
    engine::Rect lastSafeArea{0, 0, 0, 0};

    void Update() override;
    // One fit against a given safe area and screen height (what Update does on a change).
    void Fit(const engine::Rect& safeArea, float screenHeight);
};

class FitPadResolution : public engine::Behaviour {
public:
    void Awake() override;
    // The fit for a screen of that size.
    void Fit(float screenWidth, float screenHeight);
};
