/*
 * Registers SceneSyncer with the reflection system, exposing `lastRequested` under its own name.
 */
#include "game/screens/ScreensTypes.h"

#include "engine/scene/Reflect.h"
#include "game/screens/SceneSyncer.h"

using namespace engine;

void RegisterScreensTypes() {
    Reflect<SceneSyncer, Behaviour>("SceneSyncer").field("lastRequested", &SceneSyncer::lastRequested);
}
