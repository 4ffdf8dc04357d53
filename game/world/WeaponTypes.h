#pragma once
// Registers the weapons, projectiles and target tracking for scene files.
void RegisterWeaponTypes();
