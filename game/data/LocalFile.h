#pragma once
// Everything the game remembers between launches: the in-memory copies of the five save records,
// loaded once, written whole on every save, and the small own / select / add operations the
// screens use. Other code reads and writes the record fields directly and calls the record's
// save afterwards; while the program runs the records are the single source of truth.
//
// A file that exists but cannot be read is moved aside ("<name>.unreadable-<UTC stamp>"), never
// deleted, a warning names it and why, and the record starts from its defaults, saved at once,
// exactly as on a first launch. With no data folder set nothing is read or written (an error is
// logged once per operation) and the records keep their defaults.

#include "game/common/Singleton.h"
#include "game/data/GameOptionDatas.h"
#include "game/data/InventorySaveData.h"
#include "game/data/StageSaveDatas.h"
#include "game/data/SystemDailyDatas.h"
#include "game/data/UnlockItemSaveDatas.h"

#include <functional>
#include <vector>
#include <string>
#include <string_view>

class LocalFile : public Singleton<LocalFile> {
public:
    static constexpr std::string_view DefaultWeapon = "Halvern";

    // Not saved: stages advanced in this run, and an unlock item that reached its claim step.
    int currentStageCount = 0;
    bool newItem = false;

    std::string gameOptionPath = "/GameOptionSettings.data";
    tovelKit::GameOptionDatas GameOptionData;
    bool IsGameOptionLoaded = false;

    std::string stageSaveDataPath = "/StageSaveDatas.data";
    tovelKit::StageSaveDatas StageSaveData;
    bool IsStageSaveDataLoaded = false;

    std::string unlockItemSaveDataPath = "/UnlockItemSaveDatas.data";
    tovelKit::UnlockItemSaveDatas UnlockItemSaveData;
    bool IsUnlockItemSaveDataLoaded = false;

    std::string inventorySaveDataPath = "/InventorySaveDatas.data";
    tovelKit::InventorySaveData inventorySaveData;
    bool IsInventorySaveDataLoaded = false;

    std::string systemDailyPath = "/SystemDailySettings.data";
    tovelKit::SystemDailyDatas SystemDailyData;

    // Options, stage, inventory, unlock progress, in this order.
    void Initialized();

    void GameOptionLoad();
    void InitGameOptionInfo();
    void GameOptionSave();

    float RotateSensi() const { return GameOptionData.rotateSensi; }
    void setRotateSensi(float value);
    float AimingSensi() const { return GameOptionData.aimingSensi; }
    void setAimingSensi(float value);
    void ApplyRotateSensi();
    // Called where ApplyRotateSensi is; the controls keep their own aiming sensitivity, so the
    // stored one is applied nowhere.
    void ApplyAimingSensi() {}

    void StageSaveDataLoad();
    void InitStageSaveData();
    void StageSaveDataSave();
    void UpdateRankStage(int i);
    void UpdateSceneStage(int i);
    // Both numbers of a won stage in one save, so a crash leaves the old pair or the new one,
    // never a rank moved on with the stage behind it.
    void UpdateStageProgress(int rank, int scene);
    // A saved scene stage that names no row of the stage table (given as its row keys) becomes
    // the nearest row, with a warning; a copy of the file as it was is kept beside it. True when
    // it changed.
    bool RepairSceneStage(const std::vector<int>& stageKeys);

    void UnlockItemSaveDataLoad();
    void InitUnlockItemSaveData();
    void UnlockItemSaveDataSave();

    void InventorySaveDataLoad();
    void InitInventorySaveData();
    void InventorySaveDataSave();

    bool HaveItem(const std::string& s) const;
    bool UseItem(const std::string& s) const;
    bool HaveSkin(const std::string& s) const;
    bool HaveDance(const std::string& s);
    bool HaveWeapon(const std::string& s);
    bool UseSkin(const std::string& s) const;
    bool UseDance(const std::string& s);
    bool UseWeapon(const std::string& s);
    // Not saved here: the caller saves when its change is complete.
    void AddSkin(const std::string& s);
    void AddDance(const std::string& s);
    void AddWeapon(const std::string& s);

    void SystemDailyLoad();
    void InitSystemDailyInfo();
    void SystemDailySave();

    // Where rotateSensi goes: the controls register the function that copies it into the
    // stage's GameControlRotate when the stage controller and its controls exist (and does
    // nothing otherwise). Empty until then.
    using SensiHook = std::function<void(float rotateSensi)>;
    static void SetApplyRotateSensiHook(SensiHook hook);

    // The full path of a record's file: the data folder followed by the name; empty when no
    // data folder is set.
    static std::string FullPath(const std::string& fileName);

private:
    enum class Found { File, Missing };
    // Reads the record when its file is there; an unreadable one is moved aside and counts as
    // missing.
    template <class T>
    Found Load(const std::string& fileName, T& record);
    template <class T>
    void Save(const std::string& fileName, const T& record);
    static bool FileExists(const std::string& fileName);

    inline static SensiHook rotateSensiHook_;
};
