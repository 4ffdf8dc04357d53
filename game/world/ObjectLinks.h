#pragma once
// What the tasks, paths and world objects ask of the stage controller, the cinematics, the HUD,
// the effects and the sound. Each collaborator is optional: a call tests that it exists and does
// nothing (or answers "no") when it does not, so a bare scene of objects still plays.

#include "engine/math/Vector.h"

namespace engine {
class Camera;
class GameObject;
class Transform;
}  // namespace engine

class Enemy;
class HPBoxBarUI;
class StaticObject;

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

// HUD.
HPBoxBarUI* TakeHPBoxBar();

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
