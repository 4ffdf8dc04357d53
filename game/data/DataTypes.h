#pragma once
// Registers the components of game/data for scene files (the three localisers). Safe to call
// more than once.
void RegisterDataTypes();
