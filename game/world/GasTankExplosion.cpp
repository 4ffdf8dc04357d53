/*
 * Polls the sibling GasTankProp each frame and, at the first hit seen, runs the explosion as a
 * coroutine.
 */
#include "game/world/GasTankExplosion.h"

#include "game/world/HitData.h"
#include "game/world/StageLinks.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"

using namespace engine;

void GasTankExplosion::Update() {
    if (exploded) return;
    const GasTankProp* prop = GetComponent<GasTankProp>();
    if (!prop || !prop->isHit) return;
    // Set before the coroutine starts, so later frames cannot begin a second blast while the
    // damage delay runs.
    exploded = true;
    StartCoroutine(RunExplosion());
}

Routine GasTankExplosion::RunExplosion() {
    // Hides the tank but leaves it active, as its position is still needed.
    for (MeshRenderer* r : gameObject()->GetComponentsInChildren<MeshRenderer>()) r->setEnabled(false);
    StageLinks::PlaySoundExplosionNodelay();
    StageLinks::PlayFxExplosionEffect(transform(), damageRadius, effectOffset);
    if (damageDelay > 0.0f) co_await Seconds(damageDelay);
    // The tank is not a static object of the stage, so it passes none as the blast's source.
    StageLinks::ExplosionDamage(nullptr, transform()->position(), damageRadius, damage, damageNPC);
    gameObject()->SetActive(false);
}
