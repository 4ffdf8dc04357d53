#include "game/world/StageLinks.h"

#include "engine/core/GameObject.h"  // before the stage headers, which use it inline
#include "game/controls/GameController.h"
#include "game/data/StageManager.h"
#include "game/presentation/DirectManager.h"
#include "game/presentation/GameEffect.h"
#include "game/presentation/GameSound.h"
#include "game/presentation/GameUI.h"
#include "game/presentation/UIPrefabPooler.h"
#include "game/stage/GameManager.h"
#include "game/world/Actor.h"
#include "game/world/Enemy.h"
#include "game/world/HPBox.h"
#include "game/world/MovePath.h"
#include "game/world/Task.h"
#include "game/world/ThrowSimulation.h"

#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"

using namespace engine;

namespace {

GameManager* Gm() { return GameManager::Instance.get(); }

GameUI* Ui() {
    GameManager* gm = Gm();
    return gm ? gm->UI.get() : nullptr;
}

Stage* CurrentStage() {
    GameManager* gm = Gm();
    return gm ? gm->currentStage.get() : nullptr;
}

}  // namespace

bool StageLinks::IsPaused() {
    GameManager* gm = Gm();
    return gm && gm->isPaused;
}

bool StageLinks::IsLastDirect() { return DirectManager::Instance && DirectManager::IsLastDirect; }
bool StageLinks::IsDirectActorListSet() { return IsLastDirect(); }

void StageLinks::CheckAllEnemy() {
    if (GameManager* gm = Gm()) gm->CheckGameEndRule(GameManager::GameEndRuleType::CheckAllEnemy);
}

bool StageLinks::BottomHPBox(Vector3& position, float& boxSizeX) {
    Stage* stage = CurrentStage();
    HPBox* box = stage ? stage->GetBottomHPBox() : nullptr;
    if (!box) return false;
    position = box->transform()->position();
    auto* collider = box->GetComponent<BoxCollider>();
    boxSizeX = collider ? collider->size().x : 0.0f;
    return true;
}

void StageLinks::DamageStageTargets(Actor* owner, int damage) {
    Stage* stage = CurrentStage();
    if (!stage || !owner) return;
    // Independent: one blow can land on both.
    if (HPBox* box = stage->GetBottomHPBox()) box->CalculateDamage(owner, damage);
    if (CastleHitObject* castle = stage->GetNearCastleHitObject(owner->transform()->position()))
        castle->CalculateDamage(owner, damage);
}

int StageLinks::EnemyCount() {
    GameManager* gm = Gm();
    return gm ? static_cast<int>(gm->enemys.size()) : 0;
}

Enemy* StageLinks::EnemyAt(int index) {
    GameManager* gm = Gm();
    if (!gm || index < 0 || static_cast<size_t>(index) >= gm->enemys.size()) return nullptr;
    return gm->enemys[static_cast<size_t>(index)].get();
}

Transform* StageLinks::AllwaysVisible() {
    GameManager* gm = Gm();
    return gm ? gm->allwaysVisible.get() : nullptr;
}

const Material* StageLinks::DeadMaterial() {
    GameManager* gm = Gm();
    return gm ? gm->deadMaterial.get() : nullptr;
}

float StageLinks::FovBase() {
    GameManager* gm = Gm();
    GameController* gc = gm ? gm->gameController.get() : nullptr;
    return gc ? gc->FovBase() : 0.0f;
}

bool StageLinks::ReadTask(Actor& actor) {
    Task* task = actor.gameObject()->GetComponent<Task>();
    actor.task = task;
    return task && typeid(*task) == typeid(TaskType001);
}

bool StageLinks::IsThrower(const Actor& actor) {
    return actor.gameObject()->GetComponent<TaskType002>() != nullptr;
}

void StageLinks::DisableMovePath(GameObject* g) {
    if (auto* path = g->GetComponent<MovePath>()) path->setEnabled(false);
}

void StageLinks::ShowDamage(bool headShot, int damage, Transform* t) {
    if (GameUI* ui = Ui()) ui->ShowDamage(headShot, damage, t);
}

GameObject* StageLinks::TakeHPBar() {
    GameUI* ui = Ui();
    UIPrefabPooler* pool = ui ? ui->hpBarPooler.get() : nullptr;
    return pool ? pool->GetObject() : nullptr;
}

void StageLinks::AddStagePoint(int point) {
    if (StageManager* sm = StageManager::Instance()) sm->point += point;
}

void StageLinks::AddStageClearAmount(Enemy* enemy) {
    if (GameUI* ui = Ui()) ui->AddStageClearAmount(enemy);
}

void StageLinks::RemoveIndicator(GameObject* g) {
    GameUI* ui = Ui();
    if (OffScreenIndicatorManager* indicators = ui ? ui->offScreenIndicatorManager.get() : nullptr)
        indicators->Remove(g);
}

void StageLinks::GetCoins(int coins) {
    if (GameUI* ui = Ui()) ui->GetCoins(coins);
}

void StageLinks::PlayEnemyDeadEffect(Transform* t) {
    if (GameEffect* fx = GameEffect::Instance.get()) fx->PlayEnemyDeadEffect(t, 0, Vec3::Zero());
}

void StageLinks::PlayDeadEffect(Transform* t) {
    if (GameEffect* fx = GameEffect::Instance.get()) fx->PlayDeadEffect(t);
}

void StageLinks::PlaySoundBodyHit() {
    if (GameSound* s = GameSound::Instance.get()) s->PlaySoundBodyHit();
}

void StageLinks::PlaySoundMaleScreams() {
    if (GameSound* s = GameSound::Instance.get()) s->PlaySoundMaleScreams();
}

void StageLinks::SendProjectileAtView(GameObject* projectile) {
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
    hit.point = cam->transform()->position();
    flight->TweenMove(hit.point, 3.5f, Ease::Linear, hit);
}
