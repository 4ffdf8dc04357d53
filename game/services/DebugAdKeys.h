#pragma once
// The testers' shortcut on a desktop: F7 asks for an interstitial and F8 for a rewarded ad, the
// way the game's screens do, so every ad path can be tried from any scene (and from input
// scripts). The outcome is logged.

#include "engine/core/Component.h"

class DebugAdKeys : public engine::Behaviour {
public:
    int interstitialsDone = 0;
    int rewards = 0;
    int rewardedFlowsDone = 0;
    void Update() override;
};
