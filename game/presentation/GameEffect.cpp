/*
 * Shows pooled particle effects, flies a projectile to its hit point and turns billboards to the
 * camera. A play operation takes a copy from a pool, places it, scales it where needed and starts
 * it; the small helpers pass null along, so a missing pool ends the chain quietly. The projectile
 * works apart from the pools: TweenMove stores the hit, RunMove flies there, and Burst
 * instantiates the impact effects and schedules their destruction.
 */
#include "game/presentation/GameEffect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Instantiate.h"
#include "game/presentation/UIPrefabPooler.h"

#include <algorithm>
#include <cmath>

using namespace engine;

// --- projectile ---------------------------------------------------------------------------------

void ParticleCollisionInstance::Start() {
    part = GetComponent<ParticleSystem>();
    // Starts the system only if it is not running yet, so a running one is not restarted.
    if (part && !part->isPlaying()) part->Play();
}

void ParticleCollisionInstance::TweenMove(Vector3 pos, float time, Ease, const HitData& hit) {
    // Stored before the flight starts, because Burst reads the point and normal from here.
    hitData = hit;
    StartCoroutine(RunMove(pos, time));
}

// Moves in a straight line from wherever the object is when the flight starts. The last step may
// stop slightly short of the end, which does not shift the impact effects, as Burst places those
// from the hit data.
Routine ParticleCollisionInstance::RunMove(Vector3 end, float time) {
    const Vector3 start = transform()->position();
    float f = 0.0f;
    for (;;) {
        co_await NextFrame();
        // A time of zero or less would break the division, so the object is put at the end point
        // straight away.
        const float k = time > 0.0f ? std::clamp(f / time, 0.0f, 1.0f) : 1.0f;
        transform()->setPosition(start + (end - start) * k);
        // scaleTime is read every frame, so a change during the flight takes effect at once.
        f += Time::deltaTime() * scaleTime;
        if (f > time) break;
    }
    Burst();
}

void ParticleCollisionInstance::Burst() {
    burst = true;
    // Offset lifts the effects off the surface: 0.1 with a normal of (0, 1, 0) places them 0.1
    // above the hit.
    const Vector3 at = hitData.point + hitData.normal * Offset;
    for (const Ref<GameObject>& fx : EffectsOnCollision) {
        if (!fx) continue;
        GameObject* inst = Instantiate(fx.get(), at, Quat::Identity());
        if (!inst) continue;
        if (!UseWorldSpacePosition) inst->transform()->SetParent(transform(), true);
        // Three ways to orient the effect: facing the projectile, a fixed rotation, or along the
        // surface normal with the offset applied on top. With the default zero offset the last one
        // is used, even though useOnlyRotationOffset is on.
        if (UseFirePointRotation)
            inst->transform()->LookAt(transform()->position());
        else if (rotationOffset != Vector3{0, 0, 0} && useOnlyRotationOffset)
            inst->transform()->setRotation(Quat::Euler(rotationOffset));
        else {
            inst->transform()->LookAt(hitData.point + hitData.normal);
            inst->transform()->setRotation(inst->transform()->rotation() * Quat::Euler(rotationOffset));
        }
        Destroy(inst, DestroyTimeDelay);
    }
    if (DestoyMainEffect) Destroy(gameObject(), DestroyTimeDelay);
}

// --- catalogue ----------------------------------------------------------------------------------

namespace {

GameObject* Take(ParticlePooler* pool, Vector3 pos, Quaternion rot) {
    return pool ? pool->GetPooledObject(pos, rot) : nullptr;
}

void Emit(GameObject* g) {
    if (!g) return;
    if (auto* ps = g->GetComponent<ParticleSystem>()) ps->Play(true);
}

void Scaled(GameObject* g, float s) {
    if (g) g->transform()->setLocalScale({s, s, s});
}

// Picks one pool at random. Of three pools a value of 0.5 gives index 1; a value of 1.0 would give
// 3, one past the end, and is held to 2. The entry picked may itself be null, which Take accepts.
ParticlePooler* Pick(const std::vector<Ref<ParticlePooler>>& pools) {
    if (pools.empty()) return nullptr;
    const int i =
        std::min(static_cast<int>(pools.size()) - 1, static_cast<int>(Random::value() * pools.size()));
    return pools[static_cast<size_t>(i)].get();
}

Vector3 CameraForward() {
    Camera* cam = Camera::main();
    return cam ? cam->transform()->forward() : Vector3{0, 0, 1};
}

}  // namespace

void GameEffect::Start() {
    // Copies are made now, so the first shot uploads nothing and allocates nothing.
    for (ParticlePooler* p : AllPools()) p->Start();
}

void GameEffect::OnDestroy() {
    if (Instance.get() == this) Instance = nullptr;
}

// Empty references are left out. A pool member added to the class must be listed here too, or
// Start will not prepare its copies.
std::vector<ParticlePooler*> GameEffect::AllPools() const {
    std::vector<ParticlePooler*> out;
    for (const auto* list : {&hitImpactPooler, &muzzleEffectPooler, &deadEffectPooler})
        for (const Ref<ParticlePooler>& p : *list)
            if (p) out.push_back(p.get());
    for (const Ref<ParticlePooler>* p :
         {&explosiveEffectPooler1, &explosiveEffectPooler2, &gameFinishedEffectPooler,
          &fxCollisionHitEffectPooler, &fxBulletHitEffectPooler, &fxBulletMissEffectPooler,
          &fxExplosionEffectPooler, &hpBoxHitEffectPooler, &hpBoxDestroyEffectPooler, &enemyDeadEffectPooler})
        if (*p) out.push_back(p->get());
    return out;
}

void GameEffect::PlayMuzzleEffect() {
    ParticlePooler* pool = Pick(muzzleEffectPooler);
    Camera* cam = Camera::main();
    if (!pool || !cam) return;
    Transform* t = cam->transform();
    const float fovRad = cam->fieldOfView * 3.14159265f / 180.0f;
    // One unit ahead of the camera and lowered by an amount that shrinks with the field of view:
    // about 0.57 units at 60 degrees, about 0.12 at 20, so the flash follows the zoom.
    const Vector3 pos = t->position() + t->forward() - t->up() * (std::tan(fovRad) * 0.33f);
    Emit(Take(pool, pos, Quat::LookRotation(-t->right())));
}

void GameEffect::PlayHitImpactEffect(const RaycastHit& hit) {
    Emit(Take(Pick(hitImpactPooler), hit.point, Quat::LookRotation(hit.normal)));
}

// Pulled one unit back against the view direction, so the effect stands in front of the surface
// that was hit.
void GameEffect::PlayFxBulletMissEffect(Vector3 p) {
    Emit(Take(fxBulletMissEffectPooler.get(), p - CameraForward(), Quat::Identity()));
}

void GameEffect::PlayFxBulletHitEffect(Vector3 p) {
    Emit(Take(fxBulletHitEffectPooler.get(), p - CameraForward(), Quat::Identity()));
}

// Plays one copy from each pool in the list, unlike the impact and muzzle effects, which pick a
// single pool.
void GameEffect::PlayDeadEffect(Transform* t) {
    if (!t) return;
    for (const Ref<ParticlePooler>& pool : deadEffectPooler)
        Emit(Take(pool.get(), t->position(), Quat::Identity()));
}

void GameEffect::PlayGameFinishedEffect(Transform* t) {
    if (t) Emit(Take(gameFinishedEffectPooler.get(), t->position(), Quat::Identity()));
}

// The offset is added along world axes and does not turn with the transform.
void GameEffect::PlayExplosiveEffect(Transform* t, float, Vector3 offset) {
    if (t) Emit(Take(explosiveEffectPooler1.get(), t->position() + offset, t->rotation()));
}

void GameEffect::PlayExplosiveEffect2(Transform* t, float, Vector3 offset) {
    if (t) Emit(Take(explosiveEffectPooler2.get(), t->position() + offset, t->rotation()));
}

void GameEffect::PlayFxCollisionHitEffect(Vector3 p, float size) {
    GameObject* g = Take(fxCollisionHitEffectPooler.get(), p, Quat::Identity());
    // Set on every use and before playing, so a reused copy does not keep the size of an earlier
    // hit.
    Scaled(g, size);
    Emit(g);
}

void GameEffect::PlayFxExplosionEffect(Transform* t, float, Vector3 offset) {
    if (t) Emit(Take(fxExplosionEffectPooler.get(), t->position() + offset, t->rotation()));
}

void GameEffect::PlayHPBoxHitEffect(Transform* t, float, Vector3 offset) {
    if (!t) return;
    GameObject* g = Take(hpBoxHitEffectPooler.get(), t->position() + offset, t->rotation());
    Scaled(g, 3.0f);
    Emit(g);
}

void GameEffect::PlayHPBoxDestroyEffect(Transform* t, float, Vector3 offset) {
    if (!t) return;
    GameObject* g = Take(hpBoxDestroyEffectPooler.get(), t->position() + offset, t->rotation());
    Scaled(g, 2.0f);
    Emit(g);
}

void GameEffect::PlayEnemyDeadEffect(Transform* t, float, Vector3 offset) {
    if (!t) return;
    GameObject* g = Take(enemyDeadEffectPooler.get(), t->position() + offset, t->rotation());
    Scaled(g, 2.0f);
    Emit(g);
}

// --- billboards ---------------------------------------------------------------------------------

void LookAtCamera::Start() { transform()->setLocalScale({-1, 1, 1}); }

void LookAtCamera::Update() {
    if (Camera* cam = Camera::main()) transform()->LookAt(cam->transform());
}

void ObjectBillboard::Update() {
    if (Camera* cam = Camera::main()) {
        // The camera's height is replaced by zero: a camera at (4, 10, 3) gives the target (4, 0,
        // 3). An object standing at height zero therefore turns without tilting.
        const Vector3 c = cam->transform()->position();
        transform()->LookAt(Vector3{c.x, 0.0f, c.z});
    }
}
