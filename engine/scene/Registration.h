#pragma once

namespace engine {

// Registers the engine's own component types with the reflection registry and installs the
// frame systems every run needs. Call once at start-up (and again after a reset in tests).
void RegisterEngineTypes();

}  // namespace engine
