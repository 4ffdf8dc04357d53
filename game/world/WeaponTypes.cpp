/*
 * Registers the weapon, targeting and projectile components with the engine's reflection, tying
 * text names to C++ types, fields and enum values. It is a single function that works through the
 * types in turn, setting an enum's names ahead of the component that uses it and a base type ahead
 * of the type derived from it. The names are plain strings, separate from the C++ identifiers, so
 * renaming a member in code does not rename its entry here.
 */
#include "game/world/WeaponTypes.h"

#include "engine/anim/Animator.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/Image.h"
#include "game/world/BulletProjectile.h"
#include "game/world/MinigunWeapon.h"
#include "game/world/RocketLauncherProjectile.h"
#include "game/world/TargetCollider.h"
#include "game/world/TargetProgress.h"
#include "game/world/ThrowSimulation.h"
#include "game/world/WeaponManager.h"

using namespace engine;

void RegisterWeaponTypes() {
    // WEAPON_SLOT_NUM is the number of slots, not a weapon, yet it has a name here too.
    // `GetWeaponData` would treat it like the bonus slot.
    EnumNames<WeaponManager::WEAPON_SLOT>::set({{"WEAPON_MAIN", WeaponManager::WEAPON_MAIN},
                                                {"WEAPON_BONUS", WeaponManager::WEAPON_BONUS},
                                                {"WEAPON_SLOT_NUM", WeaponManager::WEAPON_SLOT_NUM}});
    Reflect<WeaponManager, Behaviour>("WeaponManager")
        .field("weaponSound", &WeaponManager::weaponSound)
        .field("minigun", &WeaponManager::minigun)
        .field("currentSlot", &WeaponManager::currentSlot)
        .field("weaponObject", &WeaponManager::weaponObject);
    Reflect<MinigunWeapon, Behaviour>("MinigunWeapon")
        .field("barrelObject", &MinigunWeapon::barrelObject)
        .field("muzzleObject", &MinigunWeapon::muzzleObject)
        .field("rotspeed", &MinigunWeapon::rotspeed)
        .field("rotaccel", &MinigunWeapon::rotaccel)
        .field("rotdeaccel", &MinigunWeapon::rotdeaccel)
        .field("rotminmax", &MinigunWeapon::rotminmax)
        .field("targeting", &MinigunWeapon::targeting)
        .field("LaserObject", &MinigunWeapon::LaserObject);

    // A state added to the enum needs its own pair here, as the list is written out by hand.
    EnumNames<TargetProgress::TARGET_STATE>::set({{"TARGET_NONE", TargetProgress::TARGET_NONE},
                                                  {"TARGET_EXIST", TargetProgress::TARGET_EXIST},
                                                  {"TARGET_LOST", TargetProgress::TARGET_LOST},
                                                  {"TARGET_COLD", TargetProgress::TARGET_COLD},
                                                  {"TARGET_RELOAD", TargetProgress::TARGET_RELOAD}});
    // The static `targetDistance` and the fallback fills `lockFill_` and `reloadFill_` are left
    // out: they are values of the running game, not registered fields.
    Reflect<TargetProgress, Behaviour>("TargetProgress")
        .field("targetState", &TargetProgress::targetState)
        .field("colliderList", &TargetProgress::colliderList)
        .field("targetOutToleranceCounter", &TargetProgress::targetOutToleranceCounter)
        .field("bulletInMagazine", &TargetProgress::bulletInMagazine)
        .field("slowRatio", &TargetProgress::slowRatio)
        .field("gaugeTarget", &TargetProgress::gaugeTarget)
        .field("gaugeTargetHead", &TargetProgress::gaugeTargetHead)
        .field("gaugeReload", &TargetProgress::gaugeReload)
        .field("gaugeReloadHead", &TargetProgress::gaugeReloadHead)
        .field("targetInColor", &TargetProgress::targetInColor)
        .field("targetOutColor", &TargetProgress::targetOutColor);
    Reflect<TargetCollider, Behaviour>("TargetCollider")
        .field("updateAnimation", &TargetCollider::updateAnimation)
        .field("animatorObject", &TargetCollider::animatorObject)
        .field("colliderCenter", &TargetCollider::colliderCenter)
        .field("colliderRadius", &TargetCollider::colliderRadius);

    // Registered by name alone, with no fields.
    Reflect<BulletProjectile, Behaviour>("BulletProjectile");
    // Besides its fields this type registers a message, which ties the text "OnParticleCollision"
    // to the member function.
    Reflect<LauncherProjectile, Behaviour>("LauncherProjectile")
        .field("hitPos", &LauncherProjectile::hitPos)
        .field("speed", &LauncherProjectile::speed)
        .field("collisions", &LauncherProjectile::collisions)
        .message("OnParticleCollision", &LauncherProjectile::OnParticleCollision);
    Reflect<ProjectileBase, Behaviour>("ProjectileBase")
        .field("update", &ProjectileBase::update)
        .field("target", &ProjectileBase::target)
        .field("targetPos", &ProjectileBase::targetPos);
    // Names ProjectileBase as its base, so just its own fields are listed; `update`, `target` and
    // `targetPos` are registered once, above.
    Reflect<RocketLauncherProjectile, ProjectileBase>("RocketLauncherProjectile")
        .field("explosion", &RocketLauncherProjectile::explosion)
        .field("turn", &RocketLauncherProjectile::turn)
        .field("velocity", &RocketLauncherProjectile::velocity);
    Reflect<BulletBeam, Behaviour>("BulletBeam").field("bulletBeam", &BulletBeam::bulletBeam);
    // `SimulateProjectile` tests for ShakePosition alone, so a further value added here would act
    // as a punch until it gets its own branch.
    EnumNames<ThrowSimulation::ThrowImpact>::set({{"ShakePosition", ThrowSimulation::ShakePosition},
                                                  {"PunchPosition", ThrowSimulation::PunchPosition}});
    // The header's defaults are 45 degrees and 9.8. Gravity is a positive number here, unlike in
    // TaskType004, and a value of zero or less makes the throw land at once.
    Reflect<ThrowSimulation, Behaviour>("ThrowSimulation")
        .field("throwImpact", &ThrowSimulation::throwImpact)
        .field("firingAngle", &ThrowSimulation::firingAngle)
        .field("gravity", &ThrowSimulation::gravity);
    // The static `Instance` is not a field; `Awake` sets it.
    Reflect<ThrowWeapon, Behaviour>("ThrowWeapon").field("throwWeapons", &ThrowWeapon::throwWeapons);
}
