#pragma once
// The pooled hit effects, as far as the stage asks for them. A placeholder until its pools
// exist: every call does nothing.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "engine/tween/Ease.h"

namespace engine {
class Transform;
}
struct HitData;

// The flight of a launched effect towards a point. A placeholder until the effects exist: the
// effect stays where it was launched.
class ParticleCollisionInstance : public engine::Behaviour {
public:
    void TweenMove(engine::Vector3, float, engine::Ease, const HitData&) {}
};

class GameEffect : public engine::Behaviour {
public:
    inline static engine::Ref<GameEffect> Instance;
    void Awake() override { Instance = this; }
    void PlayFxBulletHitEffect(engine::Vector3) {}
    void PlayFxMuzzleEffect() {}
    void PlayFxBulletMissEffect(engine::Vector3) {}
    void PlayFxHitImpactEffect(engine::Vector3, engine::Vector3) {}
    void PlayEnemyDeadEffect(engine::Transform*, float, engine::Vector3) {}
    void PlayDeadEffect(engine::Transform*) {}
    void PlayFxExplosionEffect(engine::Transform*, float, engine::Vector3) {}
    void PlayHPBoxHitEffect(engine::Transform*, float, engine::Vector3) {}
    void PlayHPBoxDestroyEffect(engine::Transform*, float, engine::Vector3) {}
    void PlayFxCollisionHitEffect(engine::Vector3, float) {}
};
