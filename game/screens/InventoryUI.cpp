/*
 * Runs the inventory screen: a tab picks a catalogue list, a page picks up to six of its items,
 * and UpdateItemData rebuilds the tiles from the template. A tile click returns to OnClickItem,
 * which previews the item and decides between equipping it, a price, an ad or no offer. A purchase
 * and a rewarded ad can both end in SaveItem, which adds the item to the owned ones and selects
 * it. currentTab decides which save field and which avatar call are used, so it has to match the
 * list on show.
 */
#include "game/screens/InventoryUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/scene/Instantiate.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Text.h"
#include "game/data/DanceData.h"
#include "game/data/GameData.h"
#include "game/data/LocalFile.h"
#include "game/data/LocalisationSystem.h"
#include "game/data/TableManager.h"
#include "game/presentation/GameSound.h"
#include "game/presentation/GameUI.h"
#include "game/screens/InvenItem.h"
#include "game/stage/GameManager.h"

using namespace engine;

namespace {

// An unset saved selection becomes an empty string, so RunClose can pass it on without a null
// test.
std::string Selection(const tovelKit::NullableString& s) { return s ? *s : std::string(); }

void Show(GameObject* g, bool on) {
    if (g) g->SetActive(on);
}

}  // namespace

std::string InventoryUI::PriceText(int price) {
    return LocalisationSystem::CompositeFormat("{0:#,###}", {price}).value_or(std::to_string(price));
}

// The running game's catalogue comes first, the shared one second; the result can still be null,
// which TabItems turns into an empty list.
const GameData* InventoryUI::Catalogue() const {
    const GameManager* gm = GameManager::Instance.get();
    return gm && gm->gameData ? gm->gameData : GameData::Shared();
}

std::vector<ItemData*> InventoryUI::TabItems(const std::string& tab) const {
    const GameData* data = Catalogue();
    if (!data) return {};
    if (tab == "SKIN") return data->GetSkinList();
    if (tab == "WEAPON") return data->GetWeaponList();
    if (tab == "DANCE") return data->GetDanceList();
    return {};
}

void InventoryUI::Awake() { transform()->setLocalScale({0, 0, 0}); }

// The object is activated before the coroutine starts, and the first tab is filled before RunOpen
// scales the panel up, so it grows with its tiles in place.
void InventoryUI::Open() {
    gameObject()->SetActive(true);
    OnClickTab("SKIN");
    StartCoroutine(RunOpen());
}

void InventoryUI::Close() { StartCoroutine(RunClose()); }

Routine InventoryUI::RunOpen() {
    if (GameManager* gm = GameManager::Instance.get()) gm->OpenInventory();
    transform()->setLocalScale({0, 0, 0});
    co_await NextFrame();
    (void)DOScale(transform(), 1.0f, 0.25f).SetEase(Ease::InOutBack);
}

Routine InventoryUI::RunClose() {
    if (GameManager* gm = GameManager::Instance.get()) {
        gm->CloseInventory();
        const LocalFile* file = LocalFile::Instance();
        // The avatar is rebuilt from the save, which drops a previewed skin or weapon that was
        // never acquired.
        gm->CreateUserAvatar(Selection(file->inventorySaveData.selectSkin));
        gm->SetBasePlayerWeapon(Selection(file->inventorySaveData.selectWeapon));
    }
    (void)DOScale(transform(), 0.0f, 0.25f).SetEase(Ease::InOutBack);
    // The wait matches the 0.25 s of the tween; deactivating sooner would cut the shrinking short.
    co_await Seconds(0.25);
    gameObject()->SetActive(false);
}

void InventoryUI::ShowBuy(bool buy, bool ad) {
    Show(buyButton.get(), buy);
    Show(adButton.get(), ad);
}

void InventoryUI::OnClickTab(const std::string& tab) {
    currentTab = tab;
    page = 0;
    ShowBuy(false, false);
    Show(prevButton.get(), true);
    Show(nextButton.get(), true);
    if (tab != "SKIN" && tab != "WEAPON" && tab != "DANCE") return;
    Show(tabSkinOn.get(), tab == "SKIN");
    Show(tabSkinOff.get(), tab != "SKIN");
    Show(tabWeaponOn.get(), tab == "WEAPON");
    Show(tabWeaponOff.get(), tab != "WEAPON");
    Show(tabDanceOn.get(), tab == "DANCE");
    Show(tabDanceOff.get(), tab != "DANCE");
    // The list sets the last page index: 13 skins give 13 / 6 = 2, so pages 0 to 2 with one tile
    // on the last; 12 dances give 2 - 1 = 1, so pages 0 and 1.
    const std::vector<ItemData*> items = TabItems(tab);
    // Only the dance tab subtracts the last page: a multiple of six skins or weapons leaves one
    // empty page, and a seventh dance is out of reach (as the catalogue's layout expects).
    maxPage = static_cast<int>(items.size()) / 6 - (tab == "DANCE" ? 1 : 0);
    UpdateItemData(items);
    if (tab == "SKIN" || tab == "WEAPON")
        if (GameManager* gm = GameManager::Instance.get()) gm->BasePlayerIdleAnimation();
}

void InventoryUI::OnClickPrev() {
    page = std::max(0, page - 1);
    UpdateItemData(TabItems(currentTab));
}

void InventoryUI::OnClickNext() {
    // Four dances give a maxPage of 0 - 1 = -1, so min yields -1 here and the next line lifts it
    // to 0. Without that, the index computed in UpdateItemData would start from a negative page.
    page = std::min(maxPage, page + 1);
    if (page < 0) page = 0;  // a tab of fewer than six items has no next page
    UpdateItemData(TabItems(currentTab));
}

void InventoryUI::UpdateItemData(const std::vector<ItemData*>& items) {
    // The old selection may be one of the tiles destroyed below, so it is dropped first and set
    // again only if the item in use is on this page.
    selectItem = nullptr;
    Transform* parent = grid ? grid->transform() : transform();
    for (int i = parent->childCount() - 1; i >= 0; --i) {
        GameObject* child = parent->GetChild(i)->gameObject();
        if (invenItem && child == invenItem->gameObject()) continue;  // the template may live here
        // A destroyed tile stays a child until the frame ends, so it is hidden now to keep it from
        // showing beside the new tiles.
        child->SetActive(false);
        Destroy(child);
    }
    const LocalFile* file = LocalFile::Instance();
    for (int i = 0; i < 6; ++i) {
        // Tile 3 of page 2 is item 2 * 6 + 3 = 15. The first index past the end stops the loop,
        // which leaves a short or empty page.
        const size_t index = static_cast<size_t>(page) * 6 + static_cast<size_t>(i);
        if (index >= items.size()) break;
        const ItemData* item = items[index];
        if (!item) {
            Log::Warning("InventoryUI: an entry of the " + currentTab +
                         " list is missing from the catalogue");
            continue;
        }
        if (!invenItem) break;
        GameObject* tileObject = Instantiate(invenItem->gameObject(), parent);
        tileObject->SetActive(true);
        InvenItem* tile = tileObject->GetComponent<InvenItem>();
        const bool use = file->UseItem(item->name());
        // The callback holds a Ref and tests it before use, because a tile may be clicked after
        // this screen is gone.
        Ref<InventoryUI> self(this);
        tile->Open(file->HaveItem(item->name()), use, item, [self](InvenItem* t) {
            if (self) self->OnClickItem(t);
        });
        tileObject->setName(item->name());
        // The item in use becomes the current selection, so OnClickItem can take its frame off
        // when another tile is touched.
        if (use) selectItem = tile;
    }
    if (!selectItem) {
        ShowBuy(false, false);
        return;
    }
    if (currentTab != "SKIN") DancePose();
}

// Plays the dance of selectItem, not of an argument, so callers must set selectItem first. An item
// of another type is ignored.
void InventoryUI::DancePose() {
    const auto* dance = selectItem ? dynamic_cast<const DanceData*>(selectItem->data) : nullptr;
    if (!dance) return;
    if (GameManager* gm = GameManager::Instance.get())
        gm->BasePlayerDanceAnimation(dance->DanceAnimationName());
}

// Expects an item the player already owns: it changes the selection in the save but adds nothing
// to the collection. A dance is only saved here; its pose comes from Preview.
void InventoryUI::Equip(const ItemData& item) {
    LocalFile* file = LocalFile::Instance();
    GameManager* gm = GameManager::Instance.get();
    if (currentTab == "SKIN") {
        file->inventorySaveData.selectSkin = item.name();
        if (gm) gm->CreateUserAvatar(item.name());
    } else if (currentTab == "WEAPON") {
        file->inventorySaveData.selectWeapon = item.name();
        if (gm) gm->SetBasePlayerWeapon(item.name());
    } else if (currentTab == "DANCE") {
        file->inventorySaveData.selectDance = item.name();
    }
    file->InventorySaveDataSave();
}

void InventoryUI::Preview(const ItemData& item) {
    GameManager* gm = GameManager::Instance.get();
    if (!gm) return;
    if (currentTab == "SKIN")
        gm->CreateUserAvatar(item.name());
    else if (currentTab == "WEAPON")
        gm->SetBasePlayerWeapon(item.name());
    else if (currentTab == "DANCE")
        DancePose();
}

void InventoryUI::OnClickItem(InvenItem* tile) {
    if (!tile || tile == selectItem.get()) return;
    if (selectItem) selectItem->UnSelected();
    tile->Selected();
    const ItemData* item = tile->data;
    if (!item) return;
    // The order of the tests matters: ownership wins over both locks, then the ad lock over the
    // ordinary one. What is left is for sale if unlocked; a locked item gets neither button.
    if (LocalFile::Instance()->HaveItem(item->name())) {
        ShowBuy(false, false);
        Equip(*item);
    } else if (item->IsADlock()) {
        ShowBuy(false, true);
    } else {
        Show(adButton.get(), false);
        if (!item->Islock()) {
            if (gold) gold->setText(PriceText(item->price));
            Show(buyButton.get(), true);
        } else {
            Show(buyButton.get(), false);
        }
    }
    // Set before Preview because DancePose reads the dance from selectItem; the other way round,
    // it would play the previous tile's dance.
    selectItem = tile;
    Preview(*item);
}

// Records ownership and selection in one write. It takes no coins, so a caller that sells the item
// has to charge for it.
void InventoryUI::SaveItem(const ItemData& item) {
    LocalFile* file = LocalFile::Instance();
    if (currentTab == "SKIN") {
        file->AddSkin(item.name());
        file->inventorySaveData.selectSkin = item.name();
    } else if (currentTab == "WEAPON") {
        file->AddWeapon(item.name());
        file->inventorySaveData.selectWeapon = item.name();
    } else if (currentTab == "DANCE") {
        file->AddDance(item.name());
        file->inventorySaveData.selectDance = item.name();
    }
    file->InventorySaveDataSave();
}

void InventoryUI::OnClickBuy() {
    if (!selectItem || !selectItem->data) return;
    const ItemData& item = *selectItem->data;
    LocalFile* file = LocalFile::Instance();
    const int balance = file->GameOptionData.gold;
    // A balance equal to the price is enough: 300 coins buy an item at 300 and leave 0.
    if (balance < item.price) {
        if (GameSound* sound = GameSound::Instance.get()) sound->PlaySoundBuyFailed();
        return;
    }
    SaveItem(item);
    ShowBuy(false, false);
    // SetCoins receives the new total, not the difference: 500 coins and a price of 300 pass 200.
    // Without a game UI the balance is changed and saved here instead.
    GameManager* gm = GameManager::Instance.get();
    if (gm && gm->UI)
        gm->UI->SetCoins(balance - item.price);
    else {
        file->GameOptionData.gold = balance - item.price;
        file->GameOptionSave();
    }
}

void InventoryUI::OnClickRewardAD() {
    Ref<InventoryUI> self(this);
    AdTypeService::Instance().ShowRewardedAd(
        [self](AdTypeService::RewardReaction r) {
            if (self) self->OnRewardHandle(r);
        },
        "");
    // Counts the request for the ad, whether or not a reward follows.
    FirebaseService::Instance().AnalyticsDanceRewardADCounter();
}

void InventoryUI::OnRewardHandle(AdTypeService::RewardReaction reaction) {
    if (reaction != AdTypeService::RewardReaction::RewardReaction_Rewarded || !selectItem ||
        !selectItem->data)
        return;
    const ItemData& item = *selectItem->data;
    if (item.IsADlock()) {
        // The saved unlock key is removed before the table is asked to unlock the item. If the
        // table refuses, the item is not granted; its price and the buy button are shown instead.
        selectItem->ADUnlock();
        if (!TableManager::Instance()->UnlockItemImmediately(item.GetUnlockTableKey())) {
            if (gold) gold->setText(PriceText(item.price));
            ShowBuy(true, false);
            return;
        }
    }
    SaveItem(item);
    ShowBuy(false, false);
}
