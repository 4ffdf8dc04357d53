#include "game/world/ObjectLinks.h"

#include "engine/core/GameObject.h"

#include "game/data/StageManager.h"
#include "game/presentation/DirectManager.h"
#include "game/presentation/GameEffect.h"
#include "game/presentation/GameSound.h"
#include "game/presentation/GameUI.h"
#include "game/presentation/UIPrefabPooler.h"
#include "game/stage/GameManager.h"
#include "game/world/HPBox.h"
#include "game/world/StaticObject.h"

using namespace engine;

namespace ObjectLinks {

namespace {
GameManager* Manager() { return GameManager::Instance.get(); }
GameEffect* Effect() { return GameEffect::Instance.get(); }
GameSound* Sound() { return GameSound::Instance.get(); }
}  // namespace

bool IsPaused() { return Manager() && Manager()->isPaused; }
bool IsLastDirect() { return DirectManager::IsLastDirect; }
bool IsGameFinished() { return Manager() && Manager()->IsGameFinished; }
// The scope overlays do not exist yet, so the scope never counts as raised.
bool IsAim() { return false; }

void ExplosionDamage(StaticObject* self, Vector3 pos, float radius, int damage, bool npc) {
    if (auto* gm = Manager()) gm->ExplosionDamage(self, pos, radius, damage, npc);
}
void CheckAllEnemy() {
    if (auto* gm = Manager()) gm->CheckGameEndRule(GameManager::GameEndRuleType::CheckAllEnemy);
}
void CheckHitBoxAllDestroy() {
    if (auto* gm = Manager()) gm->CheckGameEndRule(GameManager::GameEndRuleType::HitBoxAllDestroy);
}
void CheckImmediatelyGameFinished() {
    if (auto* gm = Manager()) gm->CheckGameEndRule(GameManager::GameEndRuleType::ImmediatelyGameFinished);
}
bool StageHasSomethingToDefend() {
    const GameManager* gm = Manager();
    const Stage* stage = gm ? gm->currentStage.get() : nullptr;
    return stage && (stage->GetBottomHPBox() != nullptr || !stage->castleHitObjects.empty());
}
void ActiveFailedDirect(Camera* camera, Enemy* enemy) {
    if (auto* dm = DirectManager::Instance.get()) dm->ActiveFailedDirect(camera, enemy);
}

// Thrown objects fly once the projectiles exist; until then the copy stays where it was let go.
void ThrowAtView(GameObject*, Transform*) {}

HPBoxBarUI* TakeHPBoxBar() {
    const GameManager* gm = Manager();
    GameUI* ui = gm ? gm->UI.get() : nullptr;
    UIPrefabPooler* pool = ui ? ui->hpboxBarPooler.get() : nullptr;
    GameObject* bar = pool ? pool->GetObject() : nullptr;
    return bar ? bar->GetComponent<HPBoxBarUI>() : nullptr;
}

void PlayFxExplosionEffect(Transform* t, float radius, Vector3 offset) {
    if (auto* fx = Effect()) fx->PlayFxExplosionEffect(t, radius, offset);
}
void PlayHPBoxHitEffect(Transform* t, float radius, Vector3 offset) {
    if (auto* fx = Effect()) fx->PlayHPBoxHitEffect(t, radius, offset);
}
void PlayHPBoxDestroyEffect(Transform* t, float radius, Vector3 offset) {
    if (auto* fx = Effect()) fx->PlayHPBoxDestroyEffect(t, radius, offset);
}
void PlayFxCollisionHitEffect(Vector3 point, float size) {
    if (auto* fx = Effect()) fx->PlayFxCollisionHitEffect(point, size);
}
void PlayDeadEffect(Transform* t) {
    if (auto* fx = Effect()) fx->PlayDeadEffect(t);
}
void PlaySoundExplosionNodelay() {
    if (auto* s = Sound()) s->PlaySoundExplosionNodelay();
}
void PlaySoundBoxHit() {
    if (auto* s = Sound()) s->PlaySoundBoxHit();
}
void PlaySoundBoxDestroy() {
    if (auto* s = Sound()) s->PlaySoundBoxDestroy();
}

}  // namespace ObjectLinks
