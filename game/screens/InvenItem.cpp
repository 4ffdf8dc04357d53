/*
 * Fills one inventory tile from a catalogue item and tracks whether its selection frame is on.
 * Open stores the item and a callback; a click on an unselected tile only passes the tile to that
 * callback, and the frame changes when Selected or UnSelected is called.
 */
#include "game/screens/InvenItem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEffect.h"
#include "game/data/ItemData.h"
#include "game/data/LocalFile.h"
#include "game/data/LocalisationSystem.h"
#include "game/data/WeaponData.h"
#include "game/screens/ScreenSprites.h"

#include <algorithm>

using namespace engine;

void InvenItem::Open(bool /*have*/, bool use, const ItemData* item,
                     std::function<void(InvenItem*)> callback) {
    call = std::move(callback);
    data = item;
    if (select) select->SetActive(use);
    if (disable) disable->SetActive(false);
    if (!item) return;
    const ui::Sprite* icon = screens::FindSprite(item->sprite);
    if (icon && image) {
        image->setSprite(icon);
        image->gameObject()->SetActive(true);
        if (text) text->gameObject()->SetActive(false);
    } else {
        if (text) {
            text->setText(LocalisationSystem::Get(item->itemName));
            text->gameObject()->SetActive(true);
        }
        if (image) image->gameObject()->SetActive(false);
    }
    if (tiers && dynamic_cast<const WeaponData*>(item)) {
        // Children with an index below the tier are lit: tier 2 turns on children 0 and 1 and
        // turns off the rest.
        for (int i = 0; i < tiers->childCount(); ++i)
            tiers->GetChild(i)->gameObject()->SetActive(i < item->tier);
    }
    const bool locked = item->Islock();
    if (locked && image)
        if (ui::UIEffect* effect = image->gameObject()->GetComponent<ui::UIEffect>())
            effect->setEffectFactor(1.0f);
    if (itemlock) itemlock->SetActive(locked || item->IsADlock());
}

void InvenItem::OnClick() {
    if (IsSelected()) return;
    if (call) call(this);
}

// The frame's active flag is the only record of selection, so a tile without a frame never counts
// as selected.
bool InvenItem::IsSelected() const { return select && select->activeSelf(); }

void InvenItem::Selected() {
    if (select) select->SetActive(true);
}

void InvenItem::UnSelected() {
    if (select) select->SetActive(false);
}

void InvenItem::ADUnlock() {
    if (!data) return;
    const int key = data->GetUnlockTableKey();
    // A key of -1 leaves the badge and the save untouched.
    if (key == -1) return;
    if (itemlock) itemlock->SetActive(false);
    LocalFile* file = LocalFile::Instance();
    if (auto& keys = file->UnlockItemSaveData.unlockSaveKey) std::erase(*keys, key);
    file->UnlockItemSaveDataSave();
}
