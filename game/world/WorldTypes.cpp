#include "game/world/WorldTypes.h"

#include "game/world/ActorTypes.h"
#include "game/world/ObjectTypes.h"

void RegisterWorldTypes() {
    RegisterActorTypes();
    RegisterObjectTypes();
}
