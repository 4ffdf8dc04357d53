#pragma once
// The scene's catalogue of particle pools, one play operation per kind of effect; the particle
// projectile that flies to a point in a time of its own and bursts there; and two billboards.
// Every pool is optional: a missing or used-up pool means the effect is not shown.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Ease.h"
#include "game/world/HitData.h"

#include <vector>

namespace engine {
class GameObject;
class ParticleSystem;
class Transform;
struct RaycastHit;
}  // namespace engine
class ParticlePooler;

// A particle projectile moved to a point over `time` of its scaled time, then burst into its
// impact effects there. The bullet-follow cinematic rewrites `scaleTime` every frame.
class ParticleCollisionInstance : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> EffectsOnCollision;
    float DestroyTimeDelay = 5.0f;
    bool UseWorldSpacePosition = false;
    float Offset = 0.0f;
    engine::Vector3 rotationOffset{0, 0, 0};
    bool useOnlyRotationOffset = true;
    bool UseFirePointRotation = false;
    bool DestoyMainEffect = true;
    engine::Ref<engine::ParticleSystem> part;
    HitData hitData;
    float scaleTime = 1.0f;
    // Set once the impact effects were made (read by tests and the dump).
    bool burst = false;

    void Start() override;
    // `ease` is accepted for the callers' sake; the flight is always linear.
    void TweenMove(engine::Vector3 pos, float time, engine::Ease ease, const HitData& hit);

private:
    engine::Routine RunMove(engine::Vector3 end, float time);
    void Burst();
};

class GameEffect : public engine::Behaviour {
public:
    inline static engine::Ref<GameEffect> Instance;

    std::vector<engine::Ref<ParticlePooler>> hitImpactPooler;
    std::vector<engine::Ref<ParticlePooler>> muzzleEffectPooler;
    std::vector<engine::Ref<ParticlePooler>> deadEffectPooler;
    engine::Ref<ParticlePooler> explosiveEffectPooler1;
    engine::Ref<ParticlePooler> explosiveEffectPooler2;
    engine::Ref<ParticlePooler> gameFinishedEffectPooler;
    engine::Ref<ParticlePooler> fxCollisionHitEffectPooler;
    engine::Ref<ParticlePooler> fxBulletHitEffectPooler;
    engine::Ref<ParticlePooler> fxBulletMissEffectPooler;
    engine::Ref<ParticlePooler> fxExplosionEffectPooler;
    engine::Ref<ParticlePooler> hpBoxHitEffectPooler;
    engine::Ref<ParticlePooler> hpBoxDestroyEffectPooler;
    engine::Ref<ParticlePooler> enemyDeadEffectPooler;

    void Awake() override { Instance = this; }
    void Start() override;
    void OnDestroy() override;

    // The `radius` arguments are accepted for the callers' sake and change nothing.
    void PlayMuzzleEffect();
    void PlayHitImpactEffect(const engine::RaycastHit& hit);
    void PlayFxBulletMissEffect(engine::Vector3 p);
    void PlayFxBulletHitEffect(engine::Vector3 p);
    void PlayDeadEffect(engine::Transform* t);
    void PlayGameFinishedEffect(engine::Transform* t);
    void PlayExplosiveEffect(engine::Transform* t, float radius, engine::Vector3 offset);
    void PlayExplosiveEffect2(engine::Transform* t, float radius, engine::Vector3 offset);
    void PlayFxCollisionHitEffect(engine::Vector3 p, float size);
    void PlayFxExplosionEffect(engine::Transform* t, float radius, engine::Vector3 offset);
    void PlayHPBoxHitEffect(engine::Transform* t, float radius, engine::Vector3 offset);
    void PlayHPBoxDestroyEffect(engine::Transform* t, float radius, engine::Vector3 offset);
    void PlayEnemyDeadEffect(engine::Transform* t, float radius, engine::Vector3 offset);

    // Every pool of the catalogue, arrays first (for the busiest-stage check and the bench).
    std::vector<ParticlePooler*> AllPools() const;
};

// Turns its object to the main camera every frame (mirrored so texts read the right way).
class LookAtCamera : public engine::Behaviour {
public:
    void Start() override;
    void Update() override;
};

// Turns its object towards the camera's position brought down to the ground.
class ObjectBillboard : public engine::Behaviour {
public:
    void Update() override;
};
