/*
 * Runs a hit explosive through fuse, blast effect and delayed damage as a chain of coroutines,
 * ending with the object switched off. The fuse drives the blinking sphere, which keeps its own
 * timer for the same length of time.
 */
#include "game/world/ExplosiveObject.h"

#include "game/world/StageLinks.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"

using namespace engine;

// --- the blinking sphere ----------------------------------------------------------------------

void DynamiteBlink::Start() {
    if (auto* r = GetComponent<MeshRenderer>()) r->setEnabled(false);
}

void DynamiteBlink::On(float time) { StartCoroutine(Run(time)); }

Routine DynamiteBlink::Run(float time) {
    float elapsed = 0.0f, interval = 0.0f;
    while (true) {
        const float dt = Time::deltaTime();
        elapsed += dt;
        interval += dt;
        MeshRenderer* r = GetComponent<MeshRenderer>();
        // The end is tested before the toggle, so the sphere finishes hidden. With time 1.0 and
        // intervalTime 0.3 it shows at about 0.3, hides at 0.6, shows at 0.9 and is hidden for
        // good at 1.0.
        if (elapsed >= time) {
            if (r) r->setEnabled(false);
            co_return;
        }
        if (interval >= intervalTime) {
            if (r) r->setEnabled(!r->enabled());
            interval = 0.0f;
        }
        co_await NextFrame();
    }
}

// --- the explosive ----------------------------------------------------------------------------

void ExplosiveObject::OnTriggerHit(const HitData*) {
    if (gameObject()->activeInHierarchy()) StartCoroutine(RunFuse(explosiveDelay));
}

Routine ExplosiveObject::RunFuse(float time) {
    if (time <= 0.0f) {
        StageLinks::PlaySoundExplosionNodelay();
    } else if (dynamiteBlink) {
        dynamiteBlink->transform()->setLocalScale({damageRadius, damageRadius, damageRadius});
        dynamiteBlink->On(time);
        co_await Seconds(time);
    }
    // Only the mesh is hidden here; the object stays active because RunDamage still has to wait
    // and needs its position.
    if (auto* r = GetComponentInChildren<MeshRenderer>()) r->setEnabled(false);
    StageLinks::PlayFxExplosionEffect(transform(), damageRadius, effectOffset);
    StartCoroutine(RunDamage());
}

Routine ExplosiveObject::RunDamage() {
    co_await Seconds(damageDelay);
    StageLinks::ExplosionDamage(this, transform()->position(), damageRadius, damage, damageNPC);
    gameObject()->SetActive(false);
}
