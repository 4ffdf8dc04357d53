#pragma once
// The content of round n of the crash helper. File sizes change with n, so a file cut short or
// mixed from two rounds shows.

#include "game/data/LocalFile.h"

#include <fmt/format.h>

#include <string>

namespace savecrash {

inline void Fill(LocalFile& local, std::int32_t n) {
    local.GameOptionData = {
        n % 2 == 0, true, n % 3 == 0, fmt::format("L{}", n), static_cast<float>(n), static_cast<float>(-n),
        n,          n};
    local.StageSaveData = {n, n};
    std::vector<tovelKit::NullableString> skins{"FBI White"};
    for (int i = 0; i < n % 7; ++i) skins.emplace_back(fmt::format("skin{}-{}", n, i));
    local.inventorySaveData = {fmt::format("skin{}", n),
                               "Halvern",
                               "Applause",
                               skins,
                               std::vector<tovelKit::NullableString>{"Halvern"},
                               std::vector<tovelKit::NullableString>(n % 5, fmt::format("d{}", n))};
    std::vector<std::int32_t> keys;
    for (int i = 0; i < n % 5; ++i) keys.push_back(n + i);
    local.UnlockItemSaveData = {n, n, keys};
    local.SystemDailyData = {n, n, n};
}

}  // namespace savecrash
