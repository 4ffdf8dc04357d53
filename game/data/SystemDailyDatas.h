/*
 * Holds one save record of three integers and describes it through kClassName and Fields, so
 * generic save code can handle it.
 */
#pragma once
// Three day stamps ("/SystemDailySettings.data"); only written once SystemDailyLoad runs.

#include "game/data/SaveField.h"

#include <string_view>
#include <tuple>

namespace tovelKit {

struct SystemDailyDatas {
    std::int32_t lastDayNotice = 0;
    std::int32_t lastDayEvent = 0;
    std::int32_t lastDayStore = 0;

    static constexpr std::string_view kClassName = "tovelKit.SystemDailyDatas";
    static constexpr auto Fields() {
        using R = SystemDailyDatas;
        // Pairs each saved name with its member; a new member needs an entry here too, as equality
        // alone picks it up by itself.
        return std::make_tuple(SaveField{"lastDayNotice", &R::lastDayNotice},
                               SaveField{"lastDayEvent", &R::lastDayEvent},
                               SaveField{"lastDayStore", &R::lastDayStore});
    }
    bool operator==(const SystemDailyDatas&) const = default;
};

}  // namespace tovelKit
