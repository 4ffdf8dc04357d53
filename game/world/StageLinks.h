#pragma once
// The one door from the world to the stage controller, the cinematics, the controls, the HUD, the
// effects and the sound: characters, drones, tasks, paths and world objects ask through here and
// include nothing of those modules themselves. Every collaborator is optional: each call tests
// that it exists and does nothing (or answers "no", "none") when it does not, so a bare scene of
// actors and objects still plays.

#include "engine/math/Vector.h"

#include <functional>

namespace engine {
class Behaviour;
class Camera;
class GameObject;
class Material;
class Transform;
}  // namespace engine

class Actor;
class Enemy;
class HPBoxBarUI;
class Stage;
class StaticObject;
class TargetProgress;

namespace StageLinks {

// Play state.
bool IsPaused();
bool IsLastDirect();          // the decisive-shot cinematic is running
bool IsDirectActorListSet();  // the same, as the drones test it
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

// Stage contents.
Stage* CurrentStage();
engine::Transform* ManagerTransform();  // the stage controller's, where per-stage helpers hang
bool BottomHPBox(engine::Vector3& position, float& boxSizeX);
void DamageStageTargets(Actor* owner, int damage);  // the bottom HP box and the nearest castle target
// The stage controller's enemies, read in place (the drones look every frame).
int EnemyCount();
Enemy* EnemyAt(int index);
engine::Transform* AllwaysVisible();
const engine::Material* DeadMaterial();
float FovBase();

// Tasks and paths on an actor.
bool ReadTask(Actor& actor);  // sets actor.task; true when it is a climber's task
bool IsThrower(const Actor& actor);
void DisableMovePath(engine::GameObject* g);

// HUD.
void ShowDamage(bool headShot, int damage, engine::Transform* t);
engine::GameObject* TakeHPBar();
HPBoxBarUI* TakeHPBoxBar();
void AddStagePoint(int point);
void AddStageClearAmount(Enemy* enemy);
void RemoveIndicator(engine::GameObject* g);
void GetCoins(int coins);

// Effects and sound.
void PlayEnemyDeadEffect(engine::Transform* t);
void PlayDeadEffect(engine::Transform* t);
void PlayFxExplosionEffect(engine::Transform* t, float radius, engine::Vector3 offset);
void PlayHPBoxHitEffect(engine::Transform* t, float radius, engine::Vector3 offset);
void PlayHPBoxDestroyEffect(engine::Transform* t, float radius, engine::Vector3 offset);
void PlayFxCollisionHitEffect(engine::Vector3 point, float size);
void PlaySoundBodyHit();
void PlaySoundMaleScreams();
void PlaySoundExplosionNodelay();
void PlaySoundBoxHit();
void PlaySoundBoxDestroy();

// Shots and throws.
// Sends a launched projectile at the player's view when it can fly (deals no damage).
void SendProjectileAtView(engine::GameObject* projectile);
// Hands a thrown copy to its throw simulation, aimed at the player's view.
void ThrowAtView(engine::GameObject* thrown, engine::Transform* view);

// The player and the controls: the avatar, fever, target tracking, the trigger, the zoom.
engine::GameObject* UserActor();
float FeverTime();
void SetUserActorVisible(bool visible);
void BasePlayerReloadAnimation();
// Where a character holds its weapon: the transform of the AttackWeaponSpot among its descendants.
engine::Transform* AttackWeaponSpot(engine::GameObject* character);
TargetProgress* TargetTracking();
// One shot through the shot component; `onFired` runs when the shot was accepted.
void FireShot(const std::function<void()>& onFired);
bool ZoomReady();  // no field-of-view change is running
void ZoomOut(bool immediate);
void ZoomIn();
void SetOutButtonVisible(bool visible);
void InitializeWeaponData();
void SetBullet(int bullets);  // the HUD's bullet count
// The weapon's sounds: the WeaponSound component of a sound object, and its reload sound.
engine::Behaviour* FindWeaponSound(engine::GameObject* soundObject);
void PlaySoundReload();

}  // namespace StageLinks
