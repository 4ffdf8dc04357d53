/*
 * Forwards requests from world objects to the controller that owns the work. Many of them start at
 * the GameManager instance and go on to its stage, UI or GameController, while effects, sound and
 * cinematics have instances of their own. No state is kept here: owners are looked up on each
 * call, so a request that found no owner can succeed later, once one exists. Returned pointers can
 * be null and need a test by the caller.
 */
#include "game/world/ObjectLinks.h"

#include "engine/core/GameObject.h"

#include "game/controls/GameControlFov.h"
#include "game/controls/GameControlShot.h"
#include "game/controls/GameController.h"
#include "game/controls/ScopeActionManager.h"
#include "game/data/StageManager.h"
#include "game/presentation/DirectManager.h"
#include "game/presentation/GameEffect.h"
#include "game/presentation/GameSound.h"
#include "game/presentation/GameUI.h"
#include "game/presentation/UIPrefabPooler.h"
#include "game/stage/GameManager.h"
#include "game/world/FlyPathRoute.h"
#include "game/world/HPBox.h"
#include "game/world/StaticObject.h"
#include "game/world/TargetProgress.h"
#include "game/world/ThrowSimulation.h"

using namespace engine;

namespace ObjectLinks {

namespace {
GameManager* Manager() { return GameManager::Instance.get(); }
GameEffect* Effect() { return GameEffect::Instance.get(); }
GameSound* Sound() { return GameSound::Instance.get(); }
}  // namespace

bool IsPaused() { return Manager() && Manager()->isPaused; }
// Read from a static flag, so the answer needs neither a GameManager nor a DirectManager instance.
bool IsLastDirect() { return DirectManager::IsLastDirect; }
bool IsGameFinished() { return Manager() && Manager()->IsGameFinished; }
// The manager, its controller and the scope manager must all exist before the scope is asked; a
// gap at any of them reads as not aiming.
bool IsAim() {
    GameManager* gm = Manager();
    GameController* gc = gm ? gm->gameController.get() : nullptr;
    return gc && gc->scopeActionManager && gc->scopeActionManager->IsAim();
}

void ExplosionDamage(StaticObject* self, Vector3 pos, float radius, int damage, bool npc) {
    if (auto* gm = Manager()) gm->ExplosionDamage(self, pos, radius, damage, npc);
}
// The three rule checks differ only in the rule they name; what follows from the rule is decided
// inside the GameManager.
void CheckAllEnemy() {
    if (auto* gm = Manager()) gm->CheckGameEndRule(GameManager::GameEndRuleType::CheckAllEnemy);
}
void CheckHitBoxAllDestroy() {
    if (auto* gm = Manager()) gm->CheckGameEndRule(GameManager::GameEndRuleType::HitBoxAllDestroy);
}
void CheckImmediatelyGameFinished() {
    if (auto* gm = Manager()) gm->CheckGameEndRule(GameManager::GameEndRuleType::ImmediatelyGameFinished);
}
// The bottom box is asked for first; without one, a single entry in the castle list is enough. No
// manager or no stage gives false.
bool StageHasSomethingToDefend() {
    const GameManager* gm = Manager();
    const Stage* stage = gm ? gm->currentStage.get() : nullptr;
    return stage && (stage->GetBottomHPBox() != nullptr || !stage->castleHitObjects.empty());
}
void ActiveFailedDirect(Camera* camera, Enemy* enemy) {
    if (auto* dm = DirectManager::Instance.get()) dm->ActiveFailedDirect(camera, enemy);
}

// A simulation already on the object is reused, so throwing the same object again does not add a
// second one.
void ThrowAtView(GameObject* thrown, Transform* view) {
    if (!thrown || !view) return;
    ThrowSimulation* flight = thrown->GetComponent<ThrowSimulation>();
    if (!flight) flight = thrown->AddComponent<ThrowSimulation>();
    flight->Run(view);
}

Transform* StageControllerTransform() { return Manager() ? Manager()->transform() : nullptr; }
Stage* CurrentStage() { return Manager() ? Manager()->currentStage.get() : nullptr; }
GameObject* UserActor() { return Manager() ? Manager()->userActor.get() : nullptr; }
float FeverTime() { return Manager() ? Manager()->FeverTime : 0.0f; }
void SetUserActorVisible(bool visible) {
    if (auto* gm = Manager()) gm->SetUserActorVisible(visible);
}
void BasePlayerReloadAnimation() {
    if (auto* gm = Manager()) gm->BasePlayerReloadAnimation();
}
// The leading :: on the type is needed because inside this namespace the plain name means this
// function, which hides the component class.
Transform* AttackWeaponSpot(GameObject* character) {
    ::AttackWeaponSpot* spot =
        character ? character->GetComponentInChildren<::AttackWeaponSpot>(true) : nullptr;
    return spot ? spot->transform() : nullptr;
}

namespace {
GameController* Controller() { return Manager() ? Manager()->gameController.get() : nullptr; }
}  // namespace

// The controller's targetProgress is not returned itself: the component is looked up from it, so
// the result can be null even when that link is set.
TargetProgress* TargetTracking() {
    GameController* gc = Controller();
    return gc && gc->targetProgress ? gc->targetProgress->GetComponent<TargetProgress>() : nullptr;
}
// The shot component is found by a search and not through the manager, so this costs more than the
// other calls and suits single shots better than use on every frame. When none is found, onFired
// is not run, so a caller must not rely on it to finish its own work.
void FireShot(const std::function<void()>& onFired) {
    if (auto* shot = engine::FindObjectOfType<GameControlShot>()) shot->OnShotButtonClick(onFired);
}
// A missing controller or zoom component gives false, so a caller that waits for the zoom goes on
// waiting.
bool ZoomReady() {
    GameController* gc = Controller();
    GameControlFov* fov = gc ? gc->GetComponent<GameControlFov>() : nullptr;
    return fov && fov->runfovComplete;
}
void ZoomOut(bool immediate) {
    if (auto* gc = Controller()) gc->OnSniperZoomOut(immediate);
}
void ZoomIn() {
    if (auto* gc = Controller()) gc->OnSniperZoomButtonClick();
}
void SetOutButtonVisible(bool visible) {
    if (auto* gc = Controller()) gc->SetOutButtonVisible(visible);
}
void InitializeWeaponData() {
    if (auto* gc = Controller()) gc->InitializeWeaponData();
}
void SetBullet(int bullets) {
    const GameManager* gm = Manager();
    if (gm && gm->UI) gm->UI->SetBullet(bullets);
}

// The bar comes out of the HUD's pool. The result is null when a link to the pool is missing, when
// the pool gives no object, or when that object has no HPBoxBarUI.
HPBoxBarUI* TakeHPBoxBar() {
    const GameManager* gm = Manager();
    GameUI* ui = gm ? gm->UI.get() : nullptr;
    UIPrefabPooler* pool = ui ? ui->hpboxBarPooler.get() : nullptr;
    GameObject* bar = pool ? pool->GetObject() : nullptr;
    return bar ? bar->GetComponent<HPBoxBarUI>() : nullptr;
}

// Transform, radius and offset go through unchanged here and in the two calls below, so their
// meaning is set by GameEffect.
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
