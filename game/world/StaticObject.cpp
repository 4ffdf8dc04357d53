/*
 * By default a hit is ignored and damage is simply subtracted.
 */
#include "game/world/StaticObject.h"

void StaticObject::OnTriggerHit(const HitData*) {}

bool StaticObject::CalculateDamage(int damage) {
    // There is no floor at zero: 1 minus 3 leaves -2, and later hits keep returning true.
    health -= damage;
    return health <= 0;
}
