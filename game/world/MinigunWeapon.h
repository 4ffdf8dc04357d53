#pragma once
// The first-person minigun: its barrel spins up while a target is held and down when it is lost;
// it may fire only while the barrel turns faster than half its top speed, and shows its beam then.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"

namespace engine {
class BeamEffect;
class GameObject;
}  // namespace engine

class MinigunWeapon : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> barrelObject;
    engine::Ref<engine::GameObject> muzzleObject;
    float rotspeed = 0.0f;     // degrees per second
    float rotaccel = 1200.0f;  // degrees per second squared
    float rotdeaccel = 600.0f;
    engine::Vector2 rotminmax{0, 900};
    bool targeting = false;
    engine::Ref<engine::GameObject> LaserObject;
    engine::Ref<engine::BeamEffect> LaserScript;
    engine::Ref<engine::BeamEffect> LaserScript2;

    bool Targeting() const { return targeting; }
    void SetTargeting(bool t) { targeting = t; }
    bool IsShootable() const { return rotspeed > rotminmax.y * 0.5f; }

    void Update() override;

private:
    bool laserDying_ = false;
};
