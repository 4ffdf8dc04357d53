/*
 * Registers Transform for reflection by name, then adds the scene loader to the World.
 */
#include "engine/scene/Registration.h"

#include "engine/core/Transform.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneManager.h"

namespace engine {

void RegisterEngineTypes() {
    Reflect<Transform>("Transform");
    SceneManager::install();
}

}  // namespace engine
