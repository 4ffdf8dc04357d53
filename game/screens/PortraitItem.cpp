/*
 * Shows one enemy kind's picture with a counter that UpdateCount raises and UpdateValue lowers.
 */
#include "game/screens/PortraitItem.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/GameData.h"
#include "game/screens/ScreenSprites.h"

#include <string>

void PortraitItem::Setup(Enemy::EnemyType type) {
    enemyType = type;
    const GameData* data = GameData::Shared();
    if (image && data) image->setSprite(screens::FindSprite(data->GetPortrait(static_cast<int>(type))));
}

void PortraitItem::UpdateCount() {
    count += 1;
    // Resets the living number to the full count, so all counting up has to precede the first
    // UpdateValue.
    currentCount = count;
    if (text) text->setText(std::to_string(currentCount));
}

bool PortraitItem::UpdateValue() {
    currentCount -= 1;
    if (text) text->setText(std::to_string(currentCount));
    return currentCount > 0;
}
