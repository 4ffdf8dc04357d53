#pragma once

// Registers the components of game/world (characters, drones, tasks, paths and world objects)
// for scene files. Call once at start-up after the engine's registrations (again after a reset
// in tests).
void RegisterWorldTypes();
