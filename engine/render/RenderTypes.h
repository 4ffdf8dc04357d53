#pragma once

namespace engine {

// Registers every render component and asset field with the reflection registry and installs
// the particle simulation. Needs no window; call after RegisterEngineTypes().
void RegisterRenderTypes();

}  // namespace engine
