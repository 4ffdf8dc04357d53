#pragma once
// Small behaviours for the engine demo scene (assets/scenes/Demo.scene.json): they exercise the
// frame hooks, routines, tweens and input so a headless run shows them in the state dump.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenHandle.h"

#include <vector>

namespace demo {

// Turns its object about the world up axis every frame.
class DemoSpinner : public engine::Behaviour {
public:
    float degreesPerSecond = 90.0f;
    void Update() override;
};

// Walks between points: a tween per leg, a pause of game time at each point, forever.
class DemoPatrol : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::Transform>> points;
    float legSeconds = 0.5f;
    float pauseSeconds = 0.25f;
    int legsWalked = 0;  // read back from the dump

    void Start() override;

private:
    engine::Routine Patrol();
};

// Counts taps (touches that began) and punches its object's scale on each; at `tapsToHide` taps
// it deactivates `hideTarget`.
class DemoTapCounter : public engine::Behaviour {
public:
    int taps = 0;
    int tapsToHide = 3;
    engine::Ref<engine::GameObject> hideTarget;
    void Update() override;

private:
    engine::TweenHandle punch_;
};

void RegisterDemoTypes();

}  // namespace demo
