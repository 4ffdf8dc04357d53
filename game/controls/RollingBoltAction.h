#pragma once
// The bolt cycle of a bolt-action weapon: after a shot the camera rolls and tilts while the bolt
// is worked and comes back; the fire button's ring shows the cycle and no shot is accepted until
// it is complete.

#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "engine/routine/Routine.h"

namespace engine {
class Camera;
class Component;
class GameObject;
}  // namespace engine
class WeaponData;

// An Object so that the tweens of its roll can hold it weakly and die with it.
class RollingBoltAction : public engine::Object {
public:
    engine::Vector3 rollingAngle{0, 0, 0};
    engine::Vector3 rollingMax{0.2f, -0.5f, 12.0f};
    engine::Vector3 rollingDelay{0, 0, 0};  // s: wait, to the peak, back
    engine::Ref<engine::GameObject> shotButton;
    bool isComplete = true;

    void Initialize(const WeaponData* weapon);
    void OnShot(engine::Component* host);
    void UpdateRolling(engine::Camera* camera) const;

private:
    engine::Routine RunRollingBoltAction();
};
