/*
 * Looks up the managers anew on each call and forwards the request, so nothing is cached here and
 * a manager that comes or goes is noticed at the next call. The HUD, the controller, the current
 * stage and the enemies are reached through the game manager, so they are out of reach together
 * when it is absent. Effects, sound, the cinematic and the stage points have instances of their
 * own and work without it. Pointers handed out are borrowed and can be null; callers test them and
 * do not delete them.
 */
#include "game/world/StageLinks.h"

#include "engine/core/GameObject.h"  // before the stage headers, which use it inline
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
#include "game/world/Actor.h"
#include "game/world/Enemy.h"
#include "game/world/FlyPathRoute.h"
#include "game/world/HPBox.h"
#include "game/world/MovePath.h"
#include "game/world/StaticObject.h"
#include "game/world/TargetProgress.h"
#include "game/world/Task.h"
#include "game/world/ThrowSimulation.h"
#include "game/world/WeaponManager.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"

using namespace engine;

namespace StageLinks {

namespace {

GameManager* Gm() { return GameManager::Instance.get(); }

// The HUD hangs on the game manager, so null means that either of the two is absent.
GameUI* Ui() {
    GameManager* gm = Gm();
    return gm ? gm->UI.get() : nullptr;
}

GameEffect* Effect() { return GameEffect::Instance.get(); }
GameSound* Sound() { return GameSound::Instance.get(); }

}  // namespace

bool IsPaused() { return Gm() && Gm()->isPaused; }
// The flag alone: the cinematic clears it when it goes.
bool IsLastDirect() { return DirectManager::IsLastDirect; }
bool IsDirectActorListSet() { return IsLastDirect(); }
bool IsGameFinished() { return Gm() && Gm()->IsGameFinished; }
// The scope overlays do not exist yet, so the scope never counts as raised.
bool IsAim() {
    GameManager* gm = Gm();
    GameController* gc = gm ? gm->gameController.get() : nullptr;
    return gc && gc->scopeActionManager && gc->scopeActionManager->IsAim();
}

void ExplosionDamage(StaticObject* self, Vector3 pos, float radius, int damage, bool npc) {
    if (GameManager* gm = Gm()) gm->ExplosionDamage(self, pos, radius, damage, npc);
}

// This call and the next two differ only in the rule they hand to CheckGameEndRule.
void CheckAllEnemy() {
    if (GameManager* gm = Gm()) gm->CheckGameEndRule(GameManager::GameEndRuleType::CheckAllEnemy);
}

void CheckHitBoxAllDestroy() {
    if (GameManager* gm = Gm()) gm->CheckGameEndRule(GameManager::GameEndRuleType::HitBoxAllDestroy);
}

void CheckImmediatelyGameFinished() {
    if (GameManager* gm = Gm()) gm->CheckGameEndRule(GameManager::GameEndRuleType::ImmediatelyGameFinished);
}

// A castle target counts by being listed, switched on or not, while the box must be active.
bool StageHasSomethingToDefend() {
    const Stage* stage = CurrentStage();
    return stage && (stage->GetBottomHPBox() != nullptr || !stage->castleHitObjects.empty());
}

void ActiveFailedDirect(Camera* camera, Enemy* enemy) {
    if (DirectManager* dm = DirectManager::Instance.get()) dm->ActiveFailedDirect(camera, enemy);
}

Stage* CurrentStage() {
    GameManager* gm = Gm();
    return gm ? gm->currentStage.get() : nullptr;
}

Transform* ManagerTransform() {
    GameManager* gm = Gm();
    return gm ? gm->transform() : nullptr;
}

// The outputs are written only when the result is true; on false the caller's values stay as they
// were. A box without a BoxCollider still gives true, with a width of 0.
bool BottomHPBox(Vector3& position, float& boxSizeX) {
    Stage* stage = CurrentStage();
    HPBox* box = stage ? stage->GetBottomHPBox() : nullptr;
    if (!box) return false;
    position = box->transform()->position();
    auto* collider = box->GetComponent<BoxCollider>();
    boxSizeX = collider ? collider->size().x : 0.0f;
    return true;
}

void DamageStageTargets(Actor* owner, int damage) {
    Stage* stage = CurrentStage();
    // The owner is required even for the box, because its position selects the castle target
    // below.
    if (!stage || !owner) return;
    // Independent: one blow can land on both.
    if (HPBox* box = stage->GetBottomHPBox()) box->CalculateDamage(owner, damage);
    // Nearest to the attacker, not to the box. Inactive castle targets are skipped, so this is
    // null once they are all switched off.
    if (CastleHitObject* castle = stage->GetNearCastleHitObject(owner->transform()->position()))
        castle->CalculateDamage(owner, damage);
}

// Gives 0 without a manager, so a loop from 0 to EnemyCount simply does not run.
int EnemyCount() {
    GameManager* gm = Gm();
    return gm ? static_cast<int>(gm->enemys.size()) : 0;
}

Enemy* EnemyAt(int index) {
    GameManager* gm = Gm();
    // The list can shrink between EnemyCount and this read, so the index is tested on every call.
    // The sign is checked before the cast, since -1 would turn into a huge unsigned number.
    if (!gm || index < 0 || static_cast<size_t>(index) >= gm->enemys.size()) return nullptr;
    return gm->enemys[static_cast<size_t>(index)].get();
}

Transform* AllwaysVisible() {
    GameManager* gm = Gm();
    if (!gm) return nullptr;
    // The layer named by the scene comes first; the HUD is consulted only when there is none.
    if (gm->allwaysVisible) return gm->allwaysVisible.get();
    // A scene that names no layer gets the HUD's canvas: outside a canvas nothing would draw.
    if (gm->UI) return gm->UI->transform();
    return gm->transform()->Find("GameUI");  // before the controller's start has found it
}

const Material* DeadMaterial() {
    GameManager* gm = Gm();
    return gm ? gm->deadMaterial.get() : nullptr;
}

float FovBase() {
    GameManager* gm = Gm();
    GameController* gc = gm ? gm->gameController.get() : nullptr;
    // Here 0 means "no controller" and is not a usable angle; test for it before dividing by it.
    return gc ? gc->FovBase() : 0.0f;
}

// Overwrites actor.task in any case, with null when the actor has no Task.
bool ReadTask(Actor& actor) {
    Task* task = actor.gameObject()->GetComponent<Task>();
    actor.task = task;
    // The null test must come first, because typeid on a dereferenced null pointer throws. The
    // comparison is exact: a class derived from TaskType001 would give false.
    return task && typeid(*task) == typeid(TaskType001);
}

// Asks the object itself and not actor.task, so it does not depend on ReadTask having run.
bool IsThrower(const Actor& actor) { return actor.gameObject()->GetComponent<TaskType002>() != nullptr; }

// The component is disabled, not removed, so it can be enabled again. The object must not be null.
void DisableMovePath(GameObject* g) {
    if (auto* path = g->GetComponent<MovePath>()) path->setEnabled(false);
}

void ShowDamage(bool headShot, int damage, Transform* t) {
    if (GameUI* ui = Ui()) ui->ShowDamage(headShot, damage, t);
}

GameObject* TakeHPBar() {
    GameUI* ui = Ui();
    UIPrefabPooler* pool = ui ? ui->hpBarPooler.get() : nullptr;
    return pool ? pool->GetObject() : nullptr;
}

HPBoxBarUI* TakeHPBoxBar() {
    GameUI* ui = Ui();
    UIPrefabPooler* pool = ui ? ui->hpboxBarPooler.get() : nullptr;
    GameObject* bar = pool ? pool->GetObject() : nullptr;
    // The pool hands out plain game objects, so the bar's own component is looked up here.
    return bar ? bar->GetComponent<HPBoxBarUI>() : nullptr;
}

void AddStagePoint(int point) {
    // The points live in StageManager, not in the game manager, and are added to the running
    // total; a negative value lowers it.
    if (StageManager* sm = StageManager::Instance()) sm->point += point;
}

void AddStageClearAmount(Enemy* enemy) {
    if (GameUI* ui = Ui()) ui->AddStageClearAmount(enemy);
}

void RemoveIndicator(GameObject* g) {
    GameUI* ui = Ui();
    if (OffScreenIndicatorManager* indicators = ui ? ui->offScreenIndicatorManager.get() : nullptr)
        indicators->Remove(g);
}

void GetCoins(int coins) {
    if (GameUI* ui = Ui()) ui->GetCoins(coins);
}

void PlayEnemyDeadEffect(Transform* t) {
    if (GameEffect* fx = Effect()) fx->PlayEnemyDeadEffect(t, 0, Vec3::Zero());
}

void PlayDeadEffect(Transform* t) {
    if (GameEffect* fx = Effect()) fx->PlayDeadEffect(t);
}

void PlayFxExplosionEffect(Transform* t, float radius, Vector3 offset) {
    if (GameEffect* fx = Effect()) fx->PlayFxExplosionEffect(t, radius, offset);
}

void PlayHPBoxHitEffect(Transform* t, float radius, Vector3 offset) {
    if (GameEffect* fx = Effect()) fx->PlayHPBoxHitEffect(t, radius, offset);
}

void PlayHPBoxDestroyEffect(Transform* t, float radius, Vector3 offset) {
    if (GameEffect* fx = Effect()) fx->PlayHPBoxDestroyEffect(t, radius, offset);
}

void PlayFxCollisionHitEffect(Vector3 point, float size) {
    if (GameEffect* fx = Effect()) fx->PlayFxCollisionHitEffect(point, size);
}

void PlaySoundBodyHit() {
    if (GameSound* s = Sound()) s->PlaySoundBodyHit();
}

void PlaySoundMaleScreams() {
    if (GameSound* s = Sound()) s->PlaySoundMaleScreams();
}

void PlaySoundExplosionNodelay() {
    if (GameSound* s = Sound()) s->PlaySoundExplosionNodelay();
}

void PlaySoundBoxHit() {
    if (GameSound* s = Sound()) s->PlaySoundBoxHit();
}

void PlaySoundBoxDestroy() {
    if (GameSound* s = Sound()) s->PlaySoundBoxDestroy();
}

void SendProjectileAtView(GameObject* projectile) {
    if (!projectile) return;
    // A projectile with a throw flight flies it to the view and ends in the camera shake.
    if (auto* throwFlight = projectile->GetComponent<ThrowSimulation>()) {
        Camera* cam = Camera::main();
        if (cam) throwFlight->Run(cam->transform());
        return;
    }
    auto* flight = projectile->GetComponent<ParticleCollisionInstance>();
    Camera* cam = Camera::main();
    if (!flight || !cam) return;
    HitData hit;
    // The aim is the camera's position at launch, read once, so the target point does not follow a
    // camera that moves later. The same point goes into the hit record, the only field filled in
    // here.
    hit.point = cam->transform()->position();
    flight->TweenMove(hit.point, 3.5f, Ease::Linear, hit);
}

void ThrowAtView(GameObject* thrown, Transform* view) {
    if (!thrown || !view) return;
    ThrowSimulation* flight = thrown->GetComponent<ThrowSimulation>();
    // Unlike SendProjectileAtView, which uses a ThrowSimulation only if the object already has
    // one, this adds the missing component, so any object can be thrown.
    if (!flight) flight = thrown->AddComponent<ThrowSimulation>();
    flight->Run(view);
}

// --- the player and the controls ---------------------------------------------------------------

GameObject* UserActor() { return Gm() ? Gm()->userActor.get() : nullptr; }
float FeverTime() { return Gm() ? Gm()->FeverTime : 0.0f; }
void SetUserActorVisible(bool visible) {
    if (GameManager* gm = Gm()) gm->SetUserActorVisible(visible);
}
void BasePlayerReloadAnimation() {
    if (GameManager* gm = Gm()) gm->BasePlayerReloadAnimation();
}
// The function's name hides the class of the same name inside this namespace, hence the leading ::
// on the type.
Transform* AttackWeaponSpot(GameObject* character) {
    ::AttackWeaponSpot* spot =
        character ? character->GetComponentInChildren<::AttackWeaponSpot>(true) : nullptr;
    return spot ? spot->transform() : nullptr;
}

namespace {
// Null without a game manager or before it has a controller; the control calls below share this
// test.
GameController* Controller() { return Gm() ? Gm()->gameController.get() : nullptr; }
}  // namespace

// The controller's targetProgress is not the tracker itself: the component is looked up on it at
// each call.
TargetProgress* TargetTracking() {
    GameController* gc = Controller();
    return gc && gc->targetProgress ? gc->targetProgress->GetComponent<TargetProgress>() : nullptr;
}
// The shot component is found by a search of the scene, not through the manager. If there is none,
// onFired does not run and the magazine count in TargetProgress stays unchanged.
void FireShot(const std::function<void()>& onFired) {
    if (auto* shot = engine::FindObjectOfType<GameControlShot>()) shot->OnShotButtonClick(onFired);
}
// Without a controller or a GameControlFov the answer is "not ready", so target tracking neither
// begins a lock nor fires in rifle mode.
bool ZoomReady() {
    GameController* gc = Controller();
    GameControlFov* fov = gc ? gc->GetComponent<GameControlFov>() : nullptr;
    return fov && fov->runfovComplete;
}
void ZoomOut(bool immediate) {
    if (GameController* gc = Controller()) gc->OnSniperZoomOut(immediate);
}
void ZoomIn() {
    if (GameController* gc = Controller()) gc->OnSniperZoomButtonClick();
}
void SetOutButtonVisible(bool visible) {
    if (GameController* gc = Controller()) gc->SetOutButtonVisible(visible);
}
void InitializeWeaponData() {
    if (GameController* gc = Controller()) gc->InitializeWeaponData();
}
// Returned as the base Behaviour, so a caller can keep it without knowing the sound class.
Behaviour* FindWeaponSound(GameObject* soundObject) {
    return soundObject ? soundObject->GetComponent<WeaponSound>() : nullptr;
}
void PlaySoundReload() {
    // The weapon manager is asked only while a game manager exists; without one no reload sound
    // plays.
    WeaponManager* wm = Gm() ? WeaponManager::Instance() : nullptr;
    if (::WeaponSound* sound = wm ? wm->WeaponSound() : nullptr) sound->PlaySoundReload();
}

}  // namespace StageLinks

// The manager's sound is a presentation component; it is read as one here, behind the door.
WeaponSound* WeaponManager::WeaponSound() const {
    // An empty weaponSound is logged but not fatal: dynamic_cast turns null into null, and an
    // object of another type into null as well, so the caller must test the result. The leading ::
    // is needed because this method hides the class name.
    if (!weaponSound) Log::Error("WeaponSound 가 아직 초기화되지 않음");
    return dynamic_cast<::WeaponSound*>(weaponSound.get());
}

namespace StageLinks {

// Shows a number and keeps none: TargetProgress owns the magazine count and pushes it here after
// each accepted shot and each refill.
void SetBullet(int bullets) {
    GameManager* gm = Gm();
    if (gm && gm->UI) gm->UI->SetBullet(bullets);
}

}  // namespace StageLinks
