#pragma once
// The options and the coin balance ("/GameOptionSettings.data").
//
// Like every save record, a default-constructed one holds what a fresh object of the record
// holds (false, 0, null); the first-launch values are LocalFile's to set.

#include "game/data/SaveField.h"

#include <string_view>
#include <tuple>

namespace tovelKit {

struct GameOptionDatas {
    bool isHaptic = false;
    bool isBGM = false;
    bool isSoundEffect = false;
    NullableString language;  // a column name of the localisation table
    float rotateSensi = 0.0f;
    float aimingSensi = 0.0f;
    std::int32_t gold = 0;
    std::int32_t headShotCount = 0;

    static constexpr std::string_view kClassName = "tovelKit.GameOptionDatas";
    static constexpr auto Fields() {
        using R = GameOptionDatas;
        return std::make_tuple(SaveField{"isHaptic", &R::isHaptic}, SaveField{"isBGM", &R::isBGM},
                               SaveField{"isSoundEffect", &R::isSoundEffect},
                               SaveField{"language", &R::language}, SaveField{"rotateSensi", &R::rotateSensi},
                               SaveField{"aimingSensi", &R::aimingSensi}, SaveField{"gold", &R::gold},
                               SaveField{"headShotCount", &R::headShotCount});
    }
    bool operator==(const GameOptionDatas&) const = default;
};

}  // namespace tovelKit
