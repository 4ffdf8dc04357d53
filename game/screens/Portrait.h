#pragma once
// The HUD's strip of enemy portraits: one tile per enemy kind with the number still alive; a
// kind whose last enemy is cleared leaves the strip and the others close up at once.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <map>
#include <vector>

namespace engine {
class GameObject;
}
class Enemy;
class PortraitItem;

class Portrait : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> portraitItemPrefab;      // a template with a PortraitItem
    std::map<int, engine::Ref<PortraitItem>> portraitItems;  // by enemy kind

    void Setup(const std::vector<engine::Ref<Enemy>>& enemies);
    void UpdateValue(const Enemy* enemy);
};
