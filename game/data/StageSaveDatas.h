#pragma once
// Stage progress ("/StageSaveDatas.data").

#include "game/data/SaveField.h"

#include <string_view>
#include <tuple>

namespace tovelKit {

struct StageSaveDatas {
    std::int32_t rankStage = 0;   // the player's level: never wraps
    std::int32_t sceneStage = 0;  // stage-table row to play next: wraps to 1 after the last row

    static constexpr std::string_view kClassName = "tovelKit.StageSaveDatas";
    static constexpr auto Fields() {
        return std::make_tuple(SaveField{"rankStage", &StageSaveDatas::rankStage},
                               SaveField{"sceneStage", &StageSaveDatas::sceneStage});
    }
    bool operator==(const StageSaveDatas&) const = default;
};

}  // namespace tovelKit
