#pragma once

namespace engine {

// Registers the physics components character and prop files use (box, sphere and capsule
// colliders, rigid bodies) with the reflection registry; RegisterAnimTypes calls it, since the
// characters and ragdolls are what need them.
void RegisterPhysicsTypes();

}  // namespace engine
