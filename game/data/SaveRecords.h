#pragma once
// The five save records, for code that handles any of them (the save tool, the tests).

#include "game/data/GameOptionDatas.h"
#include "game/data/InventorySaveData.h"
#include "game/data/StageSaveDatas.h"
#include "game/data/SystemDailyDatas.h"
#include "game/data/UnlockItemSaveDatas.h"

#include <tuple>

namespace tovelKit {

using SaveRecordTypes =
    std::tuple<GameOptionDatas, StageSaveDatas, InventorySaveData, UnlockItemSaveDatas, SystemDailyDatas>;

// Calls fn(R{}) for each record type R, in the order above, until fn returns true.
template <class Fn>
bool ForEachSaveRecordType(Fn&& fn) {
    return std::apply([&](auto... records) { return (fn(records) || ...); }, SaveRecordTypes{});
}

}  // namespace tovelKit
