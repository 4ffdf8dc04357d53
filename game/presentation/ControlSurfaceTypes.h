#pragma once
// Registers the control buttons, the pause and settings panels and the input bindings for scene
// files.
void RegisterControlSurfaceTypes();
