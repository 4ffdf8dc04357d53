#pragma once
// Registers the stage components (and the stage record of game/data) for scene files.
void RegisterStageTypes();
