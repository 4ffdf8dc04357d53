// Save files (with and without the flush to disk), the shipped tables and catalogue, the
// localisation table, and one text lookup.

#include "engine/core/Resources.h"
#include "game/data/GameData.h"
#include "game/data/LocalisationSystem.h"
#include "game/data/SaveRecords.h"
#include "game/data/TableManager.h"
#include "game/data/TovelFunc.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

// Times save-record writes and reads, table and catalogue loading, CSV parsing and one text
// lookup. The record benchmarks go through SaveRecord and LoadRecord, which use files in a
// temporary directory made on the first call to Dir(). That first call also sets the asset root,
// so benchmarks that read shipped text call Dir() before ReadText. LocalisationSystem keeps its
// state between calls, so its users reset it, install an option store and only then load the CSV.
struct Scratch {
    Scratch() {
        std::string pattern = (fs::temp_directory_path() / "sniper-bench-XXXXXX").string();
        // mkdtemp overwrites the X characters in place, so it needs a writable buffer. It returns
        // null on failure, and path then stays empty.
        if (mkdtemp(pattern.data())) path = pattern;
        engine::Resources::setRoot(SNIPER_ASSETS_DIR);
    }
    ~Scratch() {
        // The error_code overload reports file system failures through ec instead of throwing,
        // which would end the program from a destructor.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    fs::path path;
};

// The local static is built on first use and destroyed at normal exit, so every benchmark in a run
// shares one directory.
Scratch& Dir() {
    static Scratch s;
    return s;
}

// Three skins, four weapons and two dances, with each selection being the first entry of its list.
tovelKit::InventorySaveData Inventory() {
    tovelKit::InventorySaveData r;
    r.selectSkin = "FBI White";
    r.selectWeapon = "Halvern";
    r.selectDance = "Applause";
    r.skins = std::vector<std::optional<std::string>>{"FBI White", "Desert Camo", "SWAT Black"};
    r.weapons = std::vector<std::optional<std::string>>{"Halvern", "Raskel", "Corvane", "Vessaro"};
    r.dances = std::vector<std::optional<std::string>>{"Applause", "Hip Hop"};
    return r;
}

// The record and path are ready before the loop, so an iteration times BinarySerialize alone,
// writing to the same path again.
template <class T>
void SaveRecord(benchmark::State& state, const T& record, tovelKit::SaveFile::Flush flush) {
    const std::string file = (Dir().path / "record.data").string();
    for (auto _ : state) {
        auto status = TovelFunc::BinarySerialize(record, file, flush);
        if (!status) state.SkipWithError("save failed");
    }
}

template <class T>
void LoadRecord(benchmark::State& state, const T& record) {
    const std::string file = (Dir().path / "load.data").string();
    // The file is written once, outside the timing. An error set here, before the loop starts,
    // keeps the loop body from running.
    if (!TovelFunc::BinarySerialize(record, file, tovelKit::SaveFile::Flush::None))
        state.SkipWithError("save failed");
    for (auto _ : state) {
        // T has to be spelled out because the file name alone gives the compiler nothing to deduce
        // it from.
        auto loaded = TovelFunc::BinaryDeserialize<T>(file);
        benchmark::DoNotOptimize(loaded);
    }
}

using Flush = tovelKit::SaveFile::Flush;

void BM_SaveOptions(benchmark::State& s, Flush f) {
    tovelKit::GameOptionDatas r;
    r.language = "English";
    SaveRecord(s, r, f);
}
void BM_SaveStage(benchmark::State& s, Flush f) { SaveRecord(s, tovelKit::StageSaveDatas{3, 3}, f); }
void BM_SaveInventory(benchmark::State& s, Flush f) { SaveRecord(s, Inventory(), f); }
void BM_SaveUnlock(benchmark::State& s, Flush f) {
    tovelKit::UnlockItemSaveDatas r;
    r.currentKey = 4;
    r.unlockSaveKey = std::vector<std::int32_t>{2, 3};
    SaveRecord(s, r, f);
}
void BM_SaveDaily(benchmark::State& s, Flush f) { SaveRecord(s, tovelKit::SystemDailyDatas{1, 2, 3}, f); }

// The second argument becomes part of the reported name, as in BM_SaveOptions/flush. Each flush
// and noflush pair saves the same record, so their difference is the cost of the flush.
BENCHMARK_CAPTURE(BM_SaveOptions, flush, Flush::ToDisk)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SaveOptions, noflush, Flush::None)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SaveStage, flush, Flush::ToDisk)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SaveStage, noflush, Flush::None)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SaveInventory, flush, Flush::ToDisk)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SaveInventory, noflush, Flush::None)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SaveUnlock, flush, Flush::ToDisk)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SaveUnlock, noflush, Flush::None)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SaveDaily, flush, Flush::ToDisk)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SaveDaily, noflush, Flush::None)->Unit(benchmark::kMicrosecond);

// Options, unlock and daily load default-built records, unlike the filled ones their save
// benchmarks write. Only stage and inventory use equal records in both directions, so only those
// compare directly.
void BM_LoadOptions(benchmark::State& s) { LoadRecord(s, tovelKit::GameOptionDatas{}); }
void BM_LoadStage(benchmark::State& s) { LoadRecord(s, tovelKit::StageSaveDatas{3, 3}); }
void BM_LoadInventory(benchmark::State& s) { LoadRecord(s, Inventory()); }
void BM_LoadUnlock(benchmark::State& s) { LoadRecord(s, tovelKit::UnlockItemSaveDatas{}); }
void BM_LoadDaily(benchmark::State& s) { LoadRecord(s, tovelKit::SystemDailyDatas{}); }
BENCHMARK(BM_LoadOptions)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadStage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadInventory)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadUnlock)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadDaily)->Unit(benchmark::kMicrosecond);

// Everything the start scene parses: both tables, the alternative stage table, the catalogue
// and the localisation table.
void BM_LoadAllShippedContent(benchmark::State& state) {
    Dir();
    // Read ahead of the loop, so for the localisation table just the parse is timed, not the file
    // access.
    const std::string localisation = engine::Resources::ReadText("text/localisation", ".csv");
    for (auto _ : state) {
        for (const char* name : {"StageTable", "StageTableB", "UnlockItemTable"})
            benchmark::DoNotOptimize(TableManager::ReadTable(name));
        benchmark::DoNotOptimize(GameData::Load());
        LocalisationSystem::ResetForTests();
        // The getter gives a fixed language and the setter discards its argument, so no stored
        // player option affects the run.
        LocalisationSystem::SetPlayerOptionStore([] { return std::string("English"); },
                                                 [](const std::string&) {});
        benchmark::DoNotOptimize(LocalisationSystem::LoadCSV(localisation));
    }
}
BENCHMARK(BM_LoadAllShippedContent)->Unit(benchmark::kMillisecond);

void BM_CsvReadStageTable(benchmark::State& state) {
    Dir();
    const std::string text = engine::Resources::ReadText("text/StageTable", ".csv");
    for (auto _ : state) benchmark::DoNotOptimize(TovelFunc::CSVRead(text));
}
BENCHMARK(BM_CsvReadStageTable)->Unit(benchmark::kMicrosecond);

// A stage table of 600 rows, as a long-running game might ship.
void BM_CsvRead600Rows(benchmark::State& state) {
    std::string text = "Key,Stage,scene,ShootingType,TargetType,Image,WantedImage,StageWeapon,BonusWeapon\n";
    // Row 1 reads 1,Stage_1,City,0,Normal,"img,a",wanted,0,Thundrel. The quoted comma belongs to
    // the Image field, which gives nine fields for the nine header columns; splitting on every
    // comma would give ten.
    for (int i = 1; i <= 600; ++i)
        text += std::to_string(i) + ",Stage_" + std::to_string(i) +
                ",City,0,Normal,\"img,a\",wanted,0,Thundrel\n";
    for (auto _ : state) benchmark::DoNotOptimize(TovelFunc::CSVRead(text));
}
BENCHMARK(BM_CsvRead600Rows)->Unit(benchmark::kMillisecond);

void BM_TextLookup(benchmark::State& state) {
    Dir();
    const std::string localisation = engine::Resources::ReadText("text/localisation", ".csv");
    LocalisationSystem::ResetForTests();
    LocalisationSystem::SetPlayerOptionStore([] { return std::string("Korean"); }, [](const std::string&) {});
    LocalisationSystem::LoadCSV(localisation);
    // Built once outside the loop so that constructing the string is not counted in the lookup.
    const std::string key = "s_gameinfo_level";
    for (auto _ : state) benchmark::DoNotOptimize(LocalisationSystem::Get(key));
}
BENCHMARK(BM_TextLookup);

}  // namespace

BENCHMARK_MAIN();
