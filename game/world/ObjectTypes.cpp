/*
 * Describes the world components to the engine's reflection, pairing classes and fields with the
 * names that scene files use. RegisterObjectTypes runs through them in one pass: a Reflect call
 * names a class and its base, and the chained field calls add members. The strings are the
 * contract with saved scenes and must stay stable even when a C++ member is renamed. Enum names
 * are set just before the component whose enum they describe.
 */
#include "game/world/ObjectTypes.h"

#include "game/world/DropObject.h"
#include "game/world/Enemy.h"
#include "game/world/ExplosiveObject.h"
#include "game/world/FlyPathRoute.h"
#include "game/world/GasTankExplosion.h"
#include "game/world/HPBox.h"
#include "game/world/MovePath.h"
#include "game/world/SpotManager.h"
#include "game/world/StaticObject.h"
#include "game/world/Task.h"

#include "engine/render/Outline.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/Slider.h"

using namespace engine;

namespace {

// The walker's fields in declaration order, with the kind's own field third.
template <class C, class Own>
void WalkerFields(Reflect<C, Behaviour>&& r, Own C::*own, const char* ownName) {
    using W = WaypointWalker;
    // A pointer to an inherited member has the type of the class that declares it, here
    // WaypointWalker. The casts turn it into a pointer to a member of C, so that it matches the
    // class being reflected. Run state is listed along with the settings, so a scene can give it
    // too: an index of 2 makes Start load the third waypoint as the first destination, while
    // reachedDestination is reset there whatever the scene says.
    r.field("t", static_cast<std::vector<Ref<Transform>> C::*>(&W::t))
        .field("stopDistance", static_cast<float C::*>(&W::stopDistance))
        .field("rotationSpeed", static_cast<float C::*>(&W::rotationSpeed))
        .field(ownName, own)
        .field("index", static_cast<int C::*>(&W::index))
        .field("reachedDestination", static_cast<bool C::*>(&W::reachedDestination))
        .field("destination", static_cast<Vector3 C::*>(&W::destination))
        .field("velocity", static_cast<Vector3 C::*>(&W::velocity))
        .field("lastPostition", static_cast<Vector3 C::*>(&W::lastPostition))
        .field("isStop", static_cast<bool C::*>(&W::isStop));
}

}  // namespace

// Call this before reading scenes that use these components, since their names are made known
// here.
void RegisterObjectTypes() {
    // --- tasks and movement ---
    Reflect<Task, Behaviour>("Task");
    // Task is registered above without fields, so each kind lists just its own. A member renamed
    // in its class stops compiling here until the pointer is updated, while a mistyped string
    // still compiles.
    Reflect<TaskType001, Task>("TaskType001")
        .field("zombieScreamTime", &TaskType001::zombieScreamTime)
        .field("startClimbingLadderTime", &TaskType001::startClimbingLadderTime);
    Reflect<TaskType002, Task>("TaskType002")
        .field("throwAniTime", &TaskType002::throwAniTime)
        .field("throwDelayTime", &TaskType002::throwDelayTime)
        .field("throwPrefab", &TaskType002::throwPrefab);
    Reflect<TaskType003, Task>("TaskType003")
        .field("standingToCrouchedAniTime", &TaskType003::standingToCrouchedAniTime)
        .field("crouchToStandingAniTime", &TaskType003::crouchToStandingAniTime)
        .field("delayTime", &TaskType003::delayTime);
    Reflect<TaskType004, Task>("TaskType004")
        .field("speed", &TaskType004::speed)
        .field("angle", &TaskType004::angle)
        .field("gravity", &TaskType004::gravity)
        .field("verticalAngle", &TaskType004::verticalAngle)
        .field("verticalSpeed", &TaskType004::verticalSpeed)
        .field("horizontalAngle", &TaskType004::horizontalAngle)
        .field("horizontalSpeed", &TaskType004::horizontalSpeed)
        .field("parachute", &TaskType004::parachute);

    // Behaviour is named as the base because WaypointWalker has no entry of its own; the helper
    // lists the shared fields for each kind instead. Own is deduced from the member pointer, bool
    // for `loop` and std::string for `animationName`. The temporary Reflect lives until the call
    // ends, long enough for the whole chain.
    WalkerFields(Reflect<MovePath, Behaviour>("MovePath"), &MovePath::loop, "loop");
    // The same fields, with the final state in the place of `loop` (it never loops).
    WalkerFields(Reflect<MovePathAnimation, Behaviour>("MovePathAnimation"),
                 &MovePathAnimation::animationName, "animationName");

    Reflect<FlyPathRoute, Behaviour>("FlyPathRoute")
        .field("controlPoints", &FlyPathRoute::controlPoints)
        .field("gizmosPosition", &FlyPathRoute::gizmosPosition);
    // Registered without fields: ObjectLinks uses it as a marker and reads its transform.
    Reflect<AttackWeaponSpot, Behaviour>("AttackWeaponSpot");

    // The pairs are written by hand, so a new SpotType value has no name until it is added here.
    EnumNames<SpotManager::SpotType>::set({{"HidePoint", SpotManager::SpotType::HidePoint},
                                           {"ParkourPoint", SpotManager::SpotType::ParkourPoint},
                                           {"PatrolPoint", SpotManager::SpotType::PatrolPoint},
                                           {"ExitPoint", SpotManager::SpotType::ExitPoint},
                                           {"Max", SpotManager::SpotType::Max}});
    Reflect<SpotManager, Behaviour>("SpotManager");

    // --- destructible and interactive objects ---
    Reflect<StaticObject, Behaviour>("StaticObject").field("health", &StaticObject::health);
    // `health` is listed with the StaticObject base above, so it is not repeated among these
    // fields.
    Reflect<ExplosiveObject, StaticObject>("ExplosiveObject")
        .field("damage", &ExplosiveObject::damage)
        .field("damageDelay", &ExplosiveObject::damageDelay)
        .field("damageRadius", &ExplosiveObject::damageRadius)
        .field("effectOffset", &ExplosiveObject::effectOffset)
        .field("explosiveDelay", &ExplosiveObject::explosiveDelay)
        .field("dynamiteBlink", &ExplosiveObject::dynamiteBlink)
        .field("damageNPC", &ExplosiveObject::damageNPC);
    Reflect<DynamiteBlink, Behaviour>("DynamiteBlink").field("intervalTime", &DynamiteBlink::intervalTime);

    // The base here is Behaviour and not StaticObject, so `health` has to be listed again. The
    // same string in several types does not clash, as each field belongs to its own type's entry.
    Reflect<HPBox, Behaviour>("HPBox")
        .field("health", &HPBox::health)
        .field("barInst", &HPBox::barInst)
        .field("maxHealth", &HPBox::maxHealth)
        .field("outlinable", &HPBox::outlinable);
    Reflect<HPBoxBarUI, Behaviour>("HPBoxBarUI").field("slider", &HPBoxBarUI::slider);
    Reflect<CastleHitObject, Behaviour>("CastleHitObject")
        .field("flagpoleObj", &CastleHitObject::flagpoleObj)
        .field("linkHPBox", &CastleHitObject::linkHPBox)
        .field("health", &CastleHitObject::health)
        .field("poleLengthMin", &CastleHitObject::poleLengthMin)
        .field("poleLengthMax", &CastleHitObject::poleLengthMax)
        .field("step", &CastleHitObject::step);

    // Set ahead of DropObject so that the names are in place when its dropType field is
    // registered.
    EnumNames<DropObject::DropType>::set({{"Physics", DropObject::DropType::Physics},
                                          {"Freefall", DropObject::DropType::Freefall},
                                          {"FreefallExplosion", DropObject::DropType::FreefallExplosion}});
    Reflect<DropObject, Behaviour>("DropObject")
        .field("damage", &DropObject::damage)
        .field("dropType", &DropObject::dropType)
        .field("collisionCount", &DropObject::collisionCount)
        .field("radius", &DropObject::radius)
        .field("freefall", &DropObject::freefall)
        .field("explosion", &DropObject::explosion)
        .field("currentCollisionCount", &DropObject::currentCollisionCount);
    // Some field names match those of ExplosiveObject, but the two entries share no base beyond
    // Behaviour, so a field added to one does not appear in the other.
    Reflect<GasTankExplosion, Behaviour>("GasTankExplosion")
        .field("damage", &GasTankExplosion::damage)
        .field("damageRadius", &GasTankExplosion::damageRadius)
        .field("damageDelay", &GasTankExplosion::damageDelay)
        .field("effectOffset", &GasTankExplosion::effectOffset)
        .field("damageNPC", &GasTankExplosion::damageNPC)
        .field("exploded", &GasTankExplosion::exploded);
    // A further component is added in the same way, with its header included above, since a
    // pointer to a member needs the full class definition.
    Reflect<GoalObj, Behaviour>("GoalObj").field("listEnemy", &GoalObj::listEnemy);
}
