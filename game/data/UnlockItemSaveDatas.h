#pragma once
// Progress through the unlock table ("/UnlockItemSaveDatas.data").

#include "game/data/SaveField.h"

#include <string_view>
#include <tuple>

namespace tovelKit {

struct UnlockItemSaveDatas {
    std::int32_t currentKey = 0;    // unlock-table row being earned; smaller keys are reached
    std::int32_t currentValue = 0;  // progress towards that row's DesiredValue
    IntList unlockSaveKey;          // rows complete but waiting for a rewarded advertisement

    static constexpr std::string_view kClassName = "tovelKit.UnlockItemSaveDatas";
    static constexpr auto Fields() {
        using R = UnlockItemSaveDatas;
        return std::make_tuple(SaveField{"currentKey", &R::currentKey},
                               SaveField{"currentValue", &R::currentValue},
                               SaveField{"unlockSaveKey", &R::unlockSaveKey});
    }
    bool operator==(const UnlockItemSaveDatas&) const = default;
};

}  // namespace tovelKit
