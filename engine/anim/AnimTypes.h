#pragma once

namespace engine {

// Registers Animator, Ragdoll and the physics components (RegisterPhysicsTypes) with the
// reflection registry (scene files name a controller as "controller": "controller:Zombie" or
// "Zombie") and installs AnimationSystem. Call once at
// start-up, after RegisterEngineTypes (and again after a reset in tests).
void RegisterAnimTypes();

}  // namespace engine
