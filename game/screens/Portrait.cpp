/*
 * Counts enemies by kind into a row of tiles and removes a tile when its count runs out. Setup
 * adds one per live reference, creating a tile at the first of each kind; UpdateValue takes one
 * off.
 */
#include "game/screens/Portrait.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/scene/Instantiate.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "game/screens/PortraitItem.h"
#include "game/world/Enemy.h"

using namespace engine;

void Portrait::Setup(const std::vector<Ref<Enemy>>& enemies) {
    for (const Ref<Enemy>& ref : enemies) {
        const Enemy* enemy = ref.get();
        if (!enemy) continue;
        const int kind = static_cast<int>(enemy->enemyType);
        // Indexing the map inserts an empty entry for a new kind, which is why the failure path
        // below erases it.
        PortraitItem* item = portraitItems[kind].get();
        if (!item) {
            GameObject* tile =
                portraitItemPrefab ? Instantiate(portraitItemPrefab.get(), transform()) : nullptr;
            item = tile ? tile->GetComponent<PortraitItem>() : nullptr;
            if (!item) {
                portraitItems.erase(kind);
                Log::Error("Portrait: the tile template has no PortraitItem; no portraits are shown");
                return;
            }
            tile->SetActive(true);
            item->Setup(enemy->enemyType);
            portraitItems[kind] = item;
        }
        // Runs for new tiles too: two enemies of one kind and one of another end with counts 2 and
        // 1.
        item->UpdateCount();
    }
}

void Portrait::UpdateValue(const Enemy* enemy) {
    if (!enemy) return;
    auto it = portraitItems.find(static_cast<int>(enemy->enemyType));
    if (it == portraitItems.end()) return;
    PortraitItem* item = it->second.get();
    if (item && item->UpdateValue()) return;
    // The entry goes first, so a later call for this kind finds nothing and returns.
    portraitItems.erase(it);
    // A destroyed tile stays in the row until the frame ends; an inactive one is left out now.
    if (item) {
        item->gameObject()->SetActive(false);
        Destroy(item->gameObject());
    }
    if (auto* row = GetComponent<ui::HorizontalLayoutGroup>()) row->ArrangeChildren();
}
