/*
 * Gathers the actor, object and weapon registrations behind a single call.
 */
#include "game/world/WorldTypes.h"

#include "game/world/ActorTypes.h"
#include "game/world/ObjectTypes.h"
#include "game/world/WeaponTypes.h"

void RegisterWorldTypes() {
    RegisterActorTypes();
    RegisterObjectTypes();
    RegisterWeaponTypes();
}
