#include "game/presentation/PresentationTypes.h"

#include "engine/scene/Reflect.h"
#include "game/screens/InventoryUI.h"
#include "game/screens/ResultUI.h"
#include "engine/ui/Image.h"
#include "game/presentation/DirectManager.h"
#include "game/presentation/GameEffect.h"
#include "game/presentation/GameSound.h"
#include "game/presentation/GameUI.h"
#include "game/presentation/SimpleTargetIndicator.h"
#include "game/presentation/UIPrefabPooler.h"

using namespace engine;

void RegisterPresentationTypes() {
    Reflect<HitEffectText, Behaviour>("HitEffectText");
    Reflect<UIPrefabPooler, Behaviour>("UIPrefabPooler");
    Reflect<SimpleTargetIndicator, Behaviour>("SimpleTargetIndicator").field("targetsStarted", &SimpleTargetIndicator::targetsStarted);
    Reflect<GameUI, Behaviour>("GameUI")
        .field("hpUI", &GameUI::hpUI)
        .field("hitEffectTextUI", &GameUI::hitEffectTextUI)
        .field("hpBarPooler", &GameUI::hpBarPooler)
        .field("simpleTargetIndicator", &GameUI::simpleTargetIndicator)
        .field("resultUI", &GameUI::resultUI)
        .field("inventoryUI", &GameUI::inventoryUI)
        .message("OnClickInventory", &GameUI::OnClickInventory)
        .field("introShown", &GameUI::introShown)
        .field("inputOpen", &GameUI::inputOpen)
        .field("resultShown", &GameUI::resultShown)
        .field("feverText", &GameUI::feverText);
    Reflect<DirectManager, Behaviour>("DirectManager");
    Reflect<LastDanceManager, Behaviour>("LastDanceManager").field("IsLastDance", &LastDanceManager::IsLastDance);
    Reflect<GameEffect, Behaviour>("GameEffect");
    Reflect<GameSound, Behaviour>("GameSound");
}
