#pragma once
// A shot fired by a script rather than by the trigger: the ray is cast for real, every
// character or object it crosses becomes a hit record (nearest first), the damage pass runs
// (a head counts double) and the stage controller gets the reactions. A ray that meets nothing
// that counts is a miss towards berserk. Input scripts fire it with their "aim" event, at the
// object of the given path, from the main camera.

#include "engine/math/Vector.h"
#include "game/world/HitData.h"

#include <vector>

class GameManager;

namespace ScriptedShot {

// The records of the last shot; they stay until the next one, as the reactions read them.
const std::vector<HitData>& LastHits();
void Fire(GameManager& gm, engine::Vector3 origin, engine::Vector3 direction, int damage);
// Sends the input scripts' "aim" events here.
void Install();

}  // namespace ScriptedShot
