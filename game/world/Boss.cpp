/*
 * Both overrides ignore targets: setting stores nothing and reading gives null.
 */
#include "game/world/Boss.h"

void Boss::SetAttackTarget(engine::Transform*) {}
engine::Transform* Boss::GetAttackTarget() { return nullptr; }
