#pragma once
// One tile of the HUD's portrait strip: an enemy kind's picture and how many of that kind are
// still alive.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/world/Enemy.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

class PortraitItem : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Image> image;
    engine::Ref<engine::ui::Text> text;
    Enemy::EnemyType enemyType = Enemy::EnemyType::None;
    int currentCount = 0;  // alive
    int count = 0;         // at the start

    void Setup(Enemy::EnemyType type);
    // One more of this kind at the start.
    void UpdateCount();
    // One fewer alive; true while some are left.
    bool UpdateValue();
};
