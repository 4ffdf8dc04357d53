/*
 * Registers the actor classes, their companions and the drones with the engine's reflection, tying
 * text names to enum values, member pointers and message handlers. Enum names are set first, then
 * the classes, with each actor base ahead of the classes derived from it: Actor, NPC, Enemy, then
 * Boss and FlyEnemy. The names are plain strings apart from the C++ members, so renaming a member
 * leaves its registered name as it was, and changing a string changes the name that data has to
 * use.
 */
#include "game/world/ActorTypes.h"

#include "game/world/Actor.h"
#include "game/world/ActorAnimationEvent.h"
#include "game/world/BodyIKControl.h"
#include "game/world/Boss.h"
#include "game/world/Drone.h"
#include "game/world/DropObject.h"
#include "game/world/Enemy.h"
#include "game/world/FlyEnemy.h"
#include "game/world/GizmoPosition.h"
#include "game/world/HeadIKControl.h"
#include "game/world/NPC.h"

#include "engine/anim/Animator.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/NavMeshAgent.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Reflect.h"

using namespace engine;

void RegisterActorTypes() {
    // The pairs are written out by hand, so a new ActorRole value has no name until it is added
    // here.
    EnumNames<Actor::ActorRole>::set({{"None", Actor::ActorRole::None},
                                      {"Enemy", Actor::ActorRole::Enemy},
                                      {"Citizen", Actor::ActorRole::Citizen},
                                      {"Protect", Actor::ActorRole::Protect},
                                      {"Police", Actor::ActorRole::Police}});
    std::vector<std::pair<std::string, Enemy::EnemyType>> types;
    // Covers the ten values from -1 to 8 and takes each name from EnemyTypeName, which keeps the
    // spelling in one place. The bounds are literals: a value outside them gets no entry unless
    // they are widened.
    for (int i = -1; i <= 8; ++i) {
        auto t = static_cast<Enemy::EnemyType>(i);
        types.emplace_back(EnemyTypeName(t), t);
    }
    EnumNames<Enemy::EnemyType>::set(std::move(types));

    // The members task, OnDeadEvents and isKinematics have no entry, so reflection does not know
    // them. OnDeadEvents holds callable objects, which have no plain data form. Run-time state
    // such as isHit and isDead is registered beside the tuning values.
    Reflect<Actor, Behaviour>("Actor")
        .field("health", &Actor::health)
        .field("maxHealth", &Actor::maxHealth)
        .field("speed", &Actor::speed)
        .field("hudOffset", &Actor::hudOffset)
        .field("spawnDelay", &Actor::spawnDelay)
        .field("attackDamage", &Actor::attackDamage)
        .field("attackDelay", &Actor::attackDelay)
        .field("currentSpawnTime", &Actor::currentSpawnTime)
        .field("animator", &Actor::animator)
        .field("agent", &Actor::agent)
        .field("CC", &Actor::CC)
        .field("ImmediatelyStart", &Actor::ImmediatelyStart)
        .field("startRotationY", &Actor::startRotationY)
        .field("hpBarInst", &Actor::hpBarInst)
        .field("isHit", &Actor::isHit)
        .field("leftHandItemInst", &Actor::leftHandItemInst)
        .field("rightHandItemInst", &Actor::rightHandItemInst)
        .field("headItemInst", &Actor::headItemInst)
        .field("head", &Actor::head)
        .field("rightHand", &Actor::rightHand)
        .field("leftHand", &Actor::leftHand)
        .field("rightFoot", &Actor::rightFoot)
        .field("leftFoot", &Actor::leftFoot)
        .field("chest", &Actor::chest)
        .field("rigidbodys", &Actor::rigidbodys)
        .field("isDead", &Actor::isDead);

    // The second template argument links NPC to the Actor entry above, so health, speed and the
    // bones are not repeated here.
    Reflect<NPC, Actor>("NPC")
        .field("attachLeftHand", &NPC::attachLeftHand)
        .field("attachLeftRight", &NPC::attachLeftRight)
        .field("headMessageCanvasEffect", &NPC::headMessageCanvasEffect)
        .field("headMessageCanvasEffectOffset", &NPC::headMessageCanvasEffectOffset)
        .field("headMessageCanvasEffectInst", &NPC::headMessageCanvasEffectInst);

    // The compiler checks that each member pointer exists, but not that the string beside it has
    // the same spelling.
    Reflect<Enemy, NPC>("Enemy")
        .field("climbing", &Enemy::climbing)
        .field("attack", &Enemy::attack)
        .field("standAttack", &Enemy::standAttack)
        .field("climbingStandAttack", &Enemy::climbingStandAttack)
        .field("explosion", &Enemy::explosion)
        .field("projectilePrefab", &Enemy::projectilePrefab)
        .field("enemyType", &Enemy::enemyType)
        .field("berserkEffectInst", &Enemy::berserkEffectInst)
        .field("point", &Enemy::point);

    // The rest of a boss's fields come through the chain Enemy, NPC, Actor.
    Reflect<Boss, Enemy>("Boss").field("swordWaveEffectPrefab", &Boss::swordWaveEffectPrefab);

    // The projectilePrefab that a flyer's attack needs is registered with Enemy, not here.
    Reflect<FlyEnemy, Enemy>("FlyEnemy")
        .field("routes", &FlyEnemy::routes)
        .field("routeToGo", &FlyEnemy::routeToGo)
        .field("tParam", &FlyEnemy::tParam)
        .field("coroutineAllowed", &FlyEnemy::coroutineAllowed)
        .field("isAttack", &FlyEnemy::isAttack);

    // The message entries bind handlers to strings, which lets an animation event that carries
    // just a name reach the method. The strings must therefore equal the event names in the clips.
    Reflect<ActorAnimationEvent, Behaviour>("ActorAnimationEvent")
        .field("owner", &ActorAnimationEvent::owner)
        .message("OnActorAttack", &ActorAnimationEvent::OnActorAttack)
        .message("OnFlyProjectileAttack", &ActorAnimationEvent::OnFlyProjectileAttack);

    Reflect<HeadIKControl, Behaviour>("HeadIKControl")
        .field("animator", &HeadIKControl::animator)
        .field("ikActive", &HeadIKControl::ikActive)
        .field("lookObj", &HeadIKControl::lookObj)
        .field("lookSpeed", &HeadIKControl::lookSpeed)
        .field("lookWeight", &HeadIKControl::lookWeight);

    // Start replaces animator, and chest too once an Animator is found, so values set through
    // these two fields last only until then. ikActive begins as false and has to be turned on
    // before the chest moves.
    Reflect<BodyIKControl, Behaviour>("BodyIKControl")
        .field("animator", &BodyIKControl::animator)
        .field("chest", &BodyIKControl::chest)
        .field("ikActive", &BodyIKControl::ikActive)
        .field("slerpValue", &BodyIKControl::slerpValue)
        .field("forward", &BodyIKControl::forward);

    // A marker without fields: its users read the position and rotation of the object it sits on.
    Reflect<GizmoPosition, Behaviour>("GizmoPosition");

    // Drone and DroneEx are siblings under StaticObject, so the fields they have in common are
    // listed twice. Drone follows the stage's enemies and needs no target list of its own.
    Reflect<Drone, StaticObject>("Drone")
        .field("dropObj", &Drone::dropObj)
        .field("speed", &Drone::speed)
        .field("rotationSpeed", &Drone::rotationSpeed)
        .field("offset", &Drone::offset)
        .field("gold", &Drone::gold)
        .field("index", &Drone::index)
        .field("reachedDestination", &Drone::reachedDestination)
        .field("destination", &Drone::destination);

    // droneDir is 0 while index climbs and 1 while it falls: three targets are visited as 0, 1, 2,
    // 1, 0.
    Reflect<DroneEx, StaticObject>("DroneEx")
        .field("dropObj", &DroneEx::dropObj)
        .field("speed", &DroneEx::speed)
        .field("rotationSpeed", &DroneEx::rotationSpeed)
        .field("offset", &DroneEx::offset)
        .field("targets", &DroneEx::targets)
        .field("index", &DroneEx::index)
        .field("reachedDestination", &DroneEx::reachedDestination)
        .field("destination", &DroneEx::destination)
        .field("droneDir", &DroneEx::droneDir);
}
