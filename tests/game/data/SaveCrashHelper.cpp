// Saves the five records over and over, each round from one counter n, and prints n once all
// five are written. The crash test kills it at random moments.
//   save_crash_helper DATA_DIR            every record, whole
//   save_crash_helper DATA_DIR stage-won  what winning a stage saves, the way the game saves it:
//                                         the gold, the unlock progress, then rank and stage

#include "SaveCrashRecords.h"

#include "engine/platform/Platform.h"
#include "game/data/LocalFile.h"

#include <fmt/format.h>

#include <string>

#include <unistd.h>

int main(int argc, char** argv) {
    if (argc != 2 && !(argc == 3 && std::string(argv[2]) == "stage-won")) return 2;
    const bool stageWon = argc == 3;
    if (auto why = engine::Platform::usePersistentDataPath(argv[1])) {
        fmt::print(stderr, "{}\n", *why);
        return 1;
    }
    LocalFile& local = *LocalFile::Instance();
    local.Initialized();
    local.SystemDailyLoad();
    std::int32_t n = local.StageSaveData.rankStage;
    for (;;) {
        ++n;
        if (stageWon) {
            local.GameOptionData.gold = n;
            local.GameOptionSave();
            local.UnlockItemSaveData.currentValue = n;
            local.UnlockItemSaveDataSave();
            local.UpdateStageProgress(n, n);
            const std::string line = fmt::format("{}\n", n);
            if (::write(1, line.data(), line.size()) < 0) return 1;
            continue;
        }
        savecrash::Fill(local, n);
        local.GameOptionSave();
        local.StageSaveDataSave();
        local.InventorySaveDataSave();
        local.UnlockItemSaveDataSave();
        local.SystemDailySave();
        const std::string line = fmt::format("{}\n", n);
        if (::write(1, line.data(), line.size()) < 0) return 1;
    }
}
