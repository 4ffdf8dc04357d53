#pragma once
// Owned and equipped items ("/InventorySaveDatas.data"), by the asset name of their item
// definition, never by display name.

#include "game/data/SaveField.h"

#include <string_view>
#include <tuple>

namespace tovelKit {

struct InventorySaveData {
    NullableString selectSkin;
    NullableString selectWeapon;
    NullableString selectDance;
    StringList skins;
    StringList weapons;
    StringList dances;

    static constexpr std::string_view kClassName = "tovelKit.InventorySaveData";
    static constexpr auto Fields() {
        using R = InventorySaveData;
        return std::make_tuple(SaveField{"selectSkin", &R::selectSkin},
                               SaveField{"selectWeapon", &R::selectWeapon},
                               SaveField{"selectDance", &R::selectDance}, SaveField{"skins", &R::skins},
                               SaveField{"weapons", &R::weapons}, SaveField{"dances", &R::dances});
    }
    bool operator==(const InventorySaveData&) const = default;
};

}  // namespace tovelKit
