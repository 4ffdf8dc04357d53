#pragma once
// The claim panel of a completed unlock row: shows the item and offers to get it, for a
// rewarded ad unless the row is free ("NoAD"), or to decline. A declined ad item stays locked
// behind an ad and is offered again in the inventory.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "game/services/ServiceManager.h"

#include <functional>

namespace engine {
class GameObject;
}
namespace engine::ui {
class Image;
}
class ItemData;
class ResultUI;

class UnlockItemLastUI : public engine::Behaviour {
public:
    engine::Ref<ResultUI> resultUI;
    engine::Ref<engine::ui::Image> itemImage;
    engine::Ref<engine::GameObject> getButton;
    engine::Ref<engine::GameObject> noThankButton;
    engine::Ref<engine::ui::Image> back;
    engine::Ref<engine::GameObject> adImage;
    engine::Ref<engine::GameObject> fxAura;
    engine::Ref<engine::GameObject> fxStar;
    const ItemData* currentData = nullptr;
    std::function<void()> call;

    void Start() override;
    void UpdateItemData(const ItemData* data, ResultUI* result, std::function<void()> callback);
    void OnClickGet();
    void OnClickNoThanks();
    void OnRewardHandle(AdTypeService::RewardReaction reaction);

    // Adds the item to the owned list of its kind and saves the inventory record.
    static void GrantItem(const ItemData& item);

private:
    engine::Routine RunOpen();
    void Celebrate();
};
