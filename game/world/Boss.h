#pragma once
// Boss: an enemy with no behaviour of its own.

#include "game/world/Enemy.h"

class Boss : public Enemy {
public:
    engine::Ref<engine::GameObject> swordWaveEffectPrefab;  // template; kept for content

    void SetAttackTarget(engine::Transform* target) override;
    engine::Transform* GetAttackTarget() override;
};
