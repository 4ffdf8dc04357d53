#pragma once
// The few things the characters and drones read from the stage controller, the HUD, the effects
// and the sound. Every collaborator is optional: each call tests that it exists and does nothing
// (or answers "none") when it does not, so a bare scene of actors still plays.

#include "engine/math/Vector.h"

namespace engine {
class GameObject;
class Material;
class Transform;
}  // namespace engine

class Actor;
class Enemy;

class StageLinks {
public:
    // Play state.
    static bool IsPaused();
    static bool IsLastDirect();          // the decisive-shot cinematic is running
    static bool IsDirectActorListSet();  // the same, as the drones test it
    static void CheckAllEnemy();

    // Stage contents.
    static bool BottomHPBox(engine::Vector3& position, float& boxSizeX);
    static void DamageStageTargets(Actor* owner,
                                   int damage);  // the bottom HP box and the nearest castle target
    // The stage controller's enemies, read in place (the drones look every frame).
    static int EnemyCount();
    static Enemy* EnemyAt(int index);
    static engine::Transform* AllwaysVisible();
    static const engine::Material* DeadMaterial();
    static float FovBase();

    // Tasks and paths on an actor.
    static bool ReadTask(Actor& actor);  // sets actor.task; true when it is a climber's task
    static bool IsThrower(const Actor& actor);
    static void DisableMovePath(engine::GameObject* g);

    // HUD.
    static void ShowDamage(bool headShot, int damage, engine::Transform* t);
    static engine::GameObject* TakeHPBar();
    static void AddStagePoint(int point);
    static void AddStageClearAmount(Enemy* enemy);
    static void RemoveIndicator(engine::GameObject* g);
    static void GetCoins(int coins);

    // Effects and sound.
    static void PlayEnemyDeadEffect(engine::Transform* t);
    static void PlayDeadEffect(engine::Transform* t);
    static void PlaySoundBodyHit();
    static void PlaySoundMaleScreams();

    // Shots.
    // Sends a launched projectile at the player's view when it can fly (deals no damage).
    static void SendProjectileAtView(engine::GameObject* projectile);
};
