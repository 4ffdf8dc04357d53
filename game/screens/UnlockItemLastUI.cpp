/*
 * Offers the item of the unlock step just completed. UpdateItemData fills the panel and stores the
 * item and callback; after that, the player claims by a rewarded ad, claims freely if the table
 * asks for no ad, or declines. Both claim paths remove the step's key from the save and then run
 * the callback.
 */
#include "game/screens/UnlockItemLastUI.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTweens.h"
#include "game/data/DanceData.h"
#include "game/data/ItemData.h"
#include "game/data/LocalFile.h"
#include "game/data/SkinData.h"
#include "game/data/TableManager.h"
#include "game/data/WeaponData.h"
#include "game/screens/ResultUI.h"
#include "game/screens/ScreenSprites.h"

#include <algorithm>

using namespace engine;

namespace {

// `currentKey` has already moved on to the next step: at 4, the completed one is 3.
int CompletedKey() { return LocalFile::Instance()->UnlockItemSaveData.currentKey - 1; }

void RemoveKey(int key) {
    auto& keys = LocalFile::Instance()->UnlockItemSaveData.unlockSaveKey;
    // The key list is optional; the save is written even when there was nothing to erase.
    if (keys) std::erase(*keys, key);
    LocalFile::Instance()->UnlockItemSaveDataSave();
}

}  // namespace

void UnlockItemLastUI::GrantItem(const ItemData& item) {
    LocalFile* file = LocalFile::Instance();
    // The item's runtime type picks the inventory list; an item of no listed type adds nothing,
    // though the save is still written.
    if (dynamic_cast<const WeaponData*>(&item))
        file->AddWeapon(item.name());
    else if (dynamic_cast<const SkinData*>(&item))
        file->AddSkin(item.name());
    else if (dynamic_cast<const DanceData*>(&item))
        file->AddDance(item.name());
    file->InventorySaveDataSave();
}

void UnlockItemLastUI::Start() {
    if (noThankButton) noThankButton->SetActive(false);
}

void UnlockItemLastUI::UpdateItemData(const ItemData* data, ResultUI* result,
                                      std::function<void()> callback) {
    if (itemImage) itemImage->setSprite(data ? screens::FindSprite(data->unlock) : nullptr);
    // The pointer is kept without ownership, so the item must outlive the panel.
    currentData = data;
    resultUI = result;
    call = std::move(callback);
    // Hiding the ad image also sets the mode: OnClickGet reads its active state to decide whether
    // to show an ad.
    if (TableManager::Instance()->UnlockItemNoAD(CompletedKey()) && adImage) adImage->SetActive(false);
    LocalFile::Instance()->newItem = true;
    StartCoroutine(RunOpen());
}

Routine UnlockItemLastUI::RunOpen() {
    if (back) (void)ui::DOFade(back.get(), 0.0f, 1.0f);
    // The decline button appears only after a second, in step with the end of the fade.
    co_await Seconds(1.0);
    if (noThankButton) noThankButton->SetActive(true);
}

void UnlockItemLastUI::Celebrate() {
    if (getButton) getButton->SetActive(false);
    if (fxAura) fxAura->SetActive(true);
    if (fxStar) fxStar->SetActive(true);
}

void UnlockItemLastUI::OnClickGet() {
    // With the ad image hidden, the claim goes through OnClickNoThanks, which grants items that
    // need no ad.
    if (adImage && !adImage->activeSelf()) {
        OnClickNoThanks();
        return;
    }
    // The ad can outlast the panel, so the callback holds a Ref and does nothing once the panel is
    // gone.
    Ref<UnlockItemLastUI> self(this);
    AdTypeService::Instance().ShowRewardedAd(
        [self](AdTypeService::RewardReaction r) {
            if (self) self->OnRewardHandle(r);
        },
        "");
    FirebaseService::Instance().AnalyticsRewardADUnlockItemCounter();
}

void UnlockItemLastUI::OnRewardHandle(AdTypeService::RewardReaction reaction) {
    // Any other outcome changes nothing, so the key stays saved and the button can be pressed
    // again.
    if (reaction != AdTypeService::RewardReaction::RewardReaction_Rewarded) return;
    // The key is read once, so the removal and the table lookup concern the same step.
    const int key = CompletedKey();
    RemoveKey(key);
    if (TableManager::Instance()->UnlockItemImmediately(key) && currentData) GrantItem(*currentData);
    Celebrate();
    if (call) call();
}

void UnlockItemLastUI::OnClickNoThanks() {
    const int key = CompletedKey();
    // When an ad is required, declining grants nothing and keeps the key; only the callback runs.
    if (TableManager::Instance()->UnlockItemNoAD(key)) {
        RemoveKey(key);
        if (currentData) GrantItem(*currentData);
        Celebrate();
    }
    if (call) call();
}
