#pragma once
// Recoil: every shot kicks the camera up and to one side along a random path; the kick then
// returns to rest along a curve. Applied as an Euler offset after the aim.

#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector.h"
#include "engine/routine/Routine.h"

namespace engine {
class Camera;
class Component;
}  // namespace engine
class WeaponData;

class GameRecoil {
public:
    engine::Vector2 yawDirection{50, 50};  // a draw below 0 kicks left, else right
    engine::Vector2 yawMinMax{-2, 2};
    engine::Vector2 pitchMinMax{4, 6};
    engine::Vector2 timeMinMax{0.07f, 0.09f};  // s
    engine::Vector2 returnMinMax{4, 6};
    float returnSpeed = 5.0f;
    engine::AnimationCurve returnCurve;  // empty: a factor of 1
    float recoilMax = 15.0f;             // largest kick magnitude so far; only grows
    float recoilCurrent = 1.0f;          // 0 full kick, 1 at rest
    engine::Vector3 recoilAngle{0, 0, 0};
    engine::Vector3 recoilBase{0, 0, 0};

    engine::Vector3 RecoilAngle() const { return recoilAngle; }
    void Initialize(const WeaponData* weapon);
    // The kick runs as a routine on `host` (the shot component); `scale` is the zoom step's factor.
    void OnShot(engine::Component* host, float scale);
    void UpdateRecoil(engine::Camera* camera);

private:
    engine::Routine ShotRecoilApply(float scale);
    engine::RoutineHandle kick_;
};
