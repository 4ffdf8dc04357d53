#pragma once
// The controls coordinator on the player rig and the parts of it the stage drives. Until the
// controls are built these only hold their flags: nothing turns, zooms or fires.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "engine/tween/Ease.h"

namespace engine {
class GameObject;
}

class GameController : public engine::Behaviour {
public:
    engine::Vector3 fovRange{1, 1, 1};  // z: the base field of view
    engine::Ref<engine::GameObject> targetProgress;
    bool isStopped = true;
    bool minigunMode = false;

    float FovBase() const { return fovRange.z; }
    void Initialized() { isStopped = false; }
    void StopController() { isStopped = true; }
    void StartMinigunMode() { minigunMode = true; }
};

// Turns the view from gestures once the play has started.
class GameControlViewImpl : public engine::Behaviour {
public:
    bool IsStopped = true;
};

// Zooms from gestures once the play has started.
class GameControlZoom : public engine::Behaviour {
public:
    bool IsStopped = true;
};

// Aim assistance; the stage aims the view at the battlefield through it at the first touch.
class GameAiming : public engine::Behaviour {
public:
    engine::Vector3 aimingAngle{0, 0, 0};
    void DOAim(engine::Vector3 target, float duration, engine::Ease ease);
};
