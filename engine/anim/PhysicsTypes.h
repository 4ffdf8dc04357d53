#pragma once

namespace engine {

// Registers the physics components character and prop files use (box, sphere and capsule
// colliders, rigid bodies) with the reflection registry. engine/physics cannot see the registry,
// so the registration lives here, next to the ragdolls that need it; RegisterAnimTypes calls it.
void RegisterPhysicsTypes();

}  // namespace engine
