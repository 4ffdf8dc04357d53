#pragma once
// What the tasks, paths and world objects ask of the stage controller, the cinematics, the HUD,
// the effects and the sound. Each collaborator is optional: a call tests that it exists and does
// nothing (or answers "no") when it does not, so a bare scene of objects still plays.

#include "engine/math/Vector.h"

#include <functional>

namespace engine {
class Camera;
class GameObject;
class Transform;
}  // namespace engine

class Enemy;
class HPBoxBarUI;
class Stage;
class StaticObject;
class TargetProgress;

namespace ObjectLinks {

// Play state.
bool IsPaused();
bool IsLastDirect();  // the decisive-shot cinematic is running
bool IsGameFinished();
bool IsAim();  // the scope is raised

// Stage rules and damage.
void ExplosionDamage(StaticObject* self, engine::Vector3 pos, float radius, int damage, bool npc);
void CheckAllEnemy();
void CheckHitBoxAllDestroy();
void CheckImmediatelyGameFinished();
// The stage has an active bottom HP box or at least one castle target.
bool StageHasSomethingToDefend();
void ActiveFailedDirect(engine::Camera* camera, Enemy* enemy);

// Hands a thrown copy to its throw simulation, aimed at the player's view.
void ThrowAtView(engine::GameObject* thrown, engine::Transform* view);

// The stage controller and its stage.
engine::Transform* StageControllerTransform();
Stage* CurrentStage();
engine::GameObject* UserActor();
float FeverTime();
void SetUserActorVisible(bool visible);
void BasePlayerReloadAnimation();
// Where a character holds its weapon: the transform of the AttackWeaponSpot among its descendants.
engine::Transform* AttackWeaponSpot(engine::GameObject* character);

// The controls: target tracking, the trigger, the zoom and the out button.
TargetProgress* TargetTracking();
// One shot through the shot component; `onFired` runs when the shot was accepted.
void FireShot(const std::function<void()>& onFired);
bool ZoomReady();  // no field-of-view change is running
void ZoomOut(bool immediate);
void ZoomIn();
void SetOutButtonVisible(bool visible);
void InitializeWeaponData();

// HUD.
HPBoxBarUI* TakeHPBoxBar();
void SetBullet(int bullets);

// Effects and sound.
void PlayFxExplosionEffect(engine::Transform* t, float radius, engine::Vector3 offset);
void PlayHPBoxHitEffect(engine::Transform* t, float radius, engine::Vector3 offset);
void PlayHPBoxDestroyEffect(engine::Transform* t, float radius, engine::Vector3 offset);
void PlayFxCollisionHitEffect(engine::Vector3 point, float size);
void PlayDeadEffect(engine::Transform* t);
void PlaySoundExplosionNodelay();
void PlaySoundBoxHit();
void PlaySoundBoxDestroy();

}  // namespace ObjectLinks
