#pragma once
// The inventory: three tabs (skins, weapons, dances) of six tiles a page. Touching a tile
// previews the item on the avatar; an owned item is equipped and saved at once, an item for sale
// shows its price and the buy button, one whose unlock is complete but unclaimed the ad button.
// Closing puts the saved skin and weapon back on the avatar.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "game/services/ServiceManager.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
}
namespace engine::ui {
class GridLayoutGroup;
class Text;
}  // namespace engine::ui
class GameData;
class InvenItem;
class ItemData;

class InventoryUI : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> tabSkinOn, tabSkinOff, tabWeaponOn, tabWeaponOff, tabDanceOn, tabDanceOff;
    engine::Ref<engine::ui::GridLayoutGroup> grid;
    engine::Ref<InvenItem> invenItem;  // the tile template
    engine::Ref<engine::ui::Text> gold;
    engine::Ref<engine::GameObject> buyButton, adButton, prevButton, nextButton;
    engine::Ref<InvenItem> selectItem;
    int page = 0;
    int maxPage = 0;
    std::string currentTab;

    void Awake() override;
    void Open();
    void Close();
    void OnClickTab(const std::string& tab);
    void OnClickPrev();
    void OnClickNext();
    void OnClickBuy();
    void OnClickRewardAD();
    void OnRewardHandle(AdTypeService::RewardReaction reaction);
    void OnClickItem(InvenItem* item);

    // The tab's catalogue list; empty for another tab name.
    std::vector<ItemData*> TabItems(const std::string& tab) const;
    // "{0:#,###}" of a price.
    static std::string PriceText(int price);

private:
    const GameData* Catalogue() const;
    void UpdateItemData(const std::vector<ItemData*>& items);
    void DancePose();
    void SaveItem(const ItemData& item);
    void Equip(const ItemData& item);
    void Preview(const ItemData& item);
    void ShowBuy(bool buy, bool ad);
    engine::Routine RunOpen();
    engine::Routine RunClose();
};
