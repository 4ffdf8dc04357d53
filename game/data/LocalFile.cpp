/*
 * Reads the save records from the data folder, puts incomplete or outdated content in order and
 * writes them back. A load goes through Load; when that finds nothing usable, the record's Init
 * function sets the defaults and its Save function writes them. Later changes are made in memory
 * and reach the disk when a Save function writes the whole record. The four loads run by
 * Initialized are each guarded by a flag, so calling one again leaves the record in memory alone.
 * Lists and selections can be null, which the helpers at the top turn into real values.
 */
#include "game/data/LocalFile.h"

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "game/data/SaveFile.h"
#include "engine/platform/services/SystemLanguage.h"
#include "game/data/TovelFunc.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <utility>

namespace {

const char* const kDefaultSkin = "FBI White";
const char* const kDefaultDance = "Applause";

// A missing list contains nothing, and a null entry equals no name.
bool Contains(const tovelKit::StringList& list, const std::string& s) {
    return list && std::find(list->begin(), list->end(), s) != list->end();
}

// First occurrence kept, order kept; the lists are a handful of names.
void RemoveDuplicates(std::vector<tovelKit::NullableString>& list) {
    // Null entries compare equal to each other, so they too shrink to one.
    std::vector<tovelKit::NullableString> kept;
    kept.reserve(list.size());
    for (auto& item : list) {
        if (std::find(kept.begin(), kept.end(), item) == kept.end()) kept.push_back(std::move(item));
    }
    list = std::move(kept);
}

// A missing list becomes empty, repeats go, and the default item is owned and, when nothing is
// selected, selected.
void RepairOwned(tovelKit::StringList& list, tovelKit::NullableString& selection,
                 const std::string& defaultItem) {
    // The list has to exist before the next two lines dereference it.
    if (!list) list.emplace();
    RemoveDuplicates(*list);
    if (!Contains(list, defaultItem)) list->emplace_back(defaultItem);
    if (!selection) selection = defaultItem;
}

// Unlike RepairOwned, this drops what was owned and selected: the default item is all that
// remains.
void ResetOwned(tovelKit::StringList& list, tovelKit::NullableString& selection,
                const std::string& defaultItem) {
    selection = defaultItem;
    list.emplace();
    list->emplace_back(defaultItem);
}

// Weapons were renamed after saves holding the earlier names shipped; a save is read with the
// current names so nothing owned or equipped is lost.
constexpr std::pair<std::string_view, std::string_view> kRenamedWeapons[] = {
    {"SVD", "Halvern"},  {"M24", "Corvane"}, {"AWM", "Vessaro"},         {"M82", "Brakkon"},
    {"AK-47", "Raskel"}, {"M4A1", "Tessit"}, {"Desert Eagle", "Ombrel"}, {"Glock 17", "Nimbet"},
};

// A name outside the table stays as it is, so running this again on current names changes nothing.
// The loop needs no break, because no current name appears among the earlier ones.
void RenameOld(tovelKit::NullableString& name) {
    if (!name) return;
    for (const auto& [before, now] : kRenamedWeapons)
        if (*name == before) name = std::string(now);
}

// Adding an item that is already owned changes nothing, so lists repaired at load stay free of
// repeats.
void Add(tovelKit::StringList& list, const std::string& s) {
    if (!list) list.emplace();
    if (!Contains(list, s)) list->emplace_back(s);
}

}  // namespace

// The record names begin with a slash, so plain concatenation gives folder, slash, name. Joining
// with the path operator / would treat such a name as rooted and drop the folder.
std::string LocalFile::FullPath(const std::string& fileName) {
    const std::filesystem::path& folder = engine::Platform::persistentDataPath();
    if (folder.empty()) return {};
    return folder.string() + fileName;
}

bool LocalFile::FileExists(const std::string& fileName) {
    const std::string path = FullPath(fileName);
    if (path.empty()) return false;
    // The error_code overload makes a file that cannot be examined count as absent instead of
    // throwing. It also follows links, so a dangling link counts as absent here, while Load tells
    // the two apart.
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

template <class T>
LocalFile::Found LocalFile::Load(const std::string& fileName, T& record) {
    const std::string path = FullPath(fileName);
    if (path.empty()) {
        engine::Log::ErrorF("no data folder is set: {} starts from its defaults", fileName);
        return Found::Missing;
    }
    // Only "no such file" means a first start. Anything else in the way (a dangling link, a link
    // loop, a folder we cannot look into) is damage: kept aside like an unreadable file.
    std::string problem;
    std::error_code ec;
    // Looks at the entry itself without following a link, so a dangling link is not mistaken for
    // an empty place. The status call further down follows the link to see whether there is
    // anything behind it.
    const auto entry = std::filesystem::symlink_status(path, ec);
    if (ec) {
        // A missing file can show up as an error code or as the type not_found; both branches lead
        // to the same answer.
        if (ec == std::errc::no_such_file_or_directory) return Found::Missing;
        problem = fmt::format("cannot look at {}: {}", path, ec.message());
    } else if (entry.type() == std::filesystem::file_type::not_found) {
        return Found::Missing;
    } else {
        const auto target = std::filesystem::status(path, ec);
        if (ec || target.type() == std::filesystem::file_type::not_found)
            problem = fmt::format(
                "cannot read {}: {}", path,
                ec && ec != std::errc::no_such_file_or_directory ? ec.message() : "it is a link to nothing");
    }
    if (problem.empty()) {
        auto read = TovelFunc::BinaryDeserialize<T>(path);
        if (read) {
            // The record is assigned only after a successful read, so a failed one leaves it as it
            // was.
            record = std::move(read).value();
            return Found::File;
        }
        problem = read.error().message;
    }
    // The callers write the defaults as soon as they get Missing, which would overwrite the
    // damaged file if it still stood under this name.
    auto aside = tovelKit::SaveFile::MoveAside(path, "unreadable");
    if (aside) {
        engine::Log::WarningF("{}; kept as {}, {} starts from its defaults", problem,
                              aside->filename().string(), T::kClassName);
    } else {
        // The next save replaces it; nothing else can be done without a writable folder.
        engine::Log::ErrorF("{}; it could not be kept ({}), {} starts from its defaults", problem,
                            aside.error().message, T::kClassName);
    }
    return Found::Missing;
}

template <class T>
void LocalFile::Save(const std::string& fileName, const T& record) {
    const std::string path = FullPath(fileName);
    if (path.empty()) {
        engine::Log::ErrorF("no data folder is set: {} is not saved", fileName);
        return;
    }
    // A failed write is only logged. The caller is not told, and the record in memory keeps its
    // values.
    if (auto written = TovelFunc::BinarySerialize(record, path); !written) {
        engine::Log::ErrorF("{} is not saved: {}", fileName, written.error().message);
    }
}

// Registering does not pass on the current value; the hook first runs at the next
// ApplyRotateSensi. An empty function switches it off.
void LocalFile::SetApplyRotateSensiHook(SensiHook hook) { rotateSensiHook_ = std::move(hook); }

void LocalFile::Initialized() {
    GameOptionLoad();
    StageSaveDataLoad();
    InventorySaveDataLoad();
    UnlockItemSaveDataLoad();
}

// Options ---------------------------------------------------------------------------------------

void LocalFile::GameOptionLoad() {
    if (IsGameOptionLoaded) return;
    // Set before the work starts, so a call that arrives while the defaults are being applied, for
    // instance from the sensitivity hook, returns at once.
    IsGameOptionLoaded = true;
    if (Load(gameOptionPath, GameOptionData) == Found::Missing) {
        InitGameOptionInfo();
        GameOptionSave();
    }
    // Runs for a file that was read and for fresh defaults alike, so the volumes match the record
    // in both cases. The options are plain switches: full volume or silence.
    TovelFunc::SetSFXValue(GameOptionData.isSoundEffect ? 1.0f : 0.0f);
    TovelFunc::SetBGMValue(GameOptionData.isBGM ? 1.0f : 0.0f);
}

void LocalFile::InitGameOptionInfo() {
    tovelKit::GameOptionDatas& o = GameOptionData;
    o.isSoundEffect = true;
    o.isHaptic = true;
    o.isBGM = true;
    o.language = "";
    o.rotateSensi = 3.0f;
    o.aimingSensi = 3.0f;
    o.gold = 0;
    o.headShotCount = 0;
    ApplyRotateSensi();
    ApplyAimingSensi();
    // The localisation layer later stores the language it actually selects. The platform's
    // reader honours a language override, so it decides the first launch too.
    o.language = engine::SystemLanguage::Current() == "Korean" ? "Korean" : "English";
}

void LocalFile::GameOptionSave() {
    // Without a file on disk the record goes back to its defaults before it is written, whatever
    // memory held. FileExists is also false when no data folder is set, which is how the records
    // keep their defaults in that case. The other records' Save functions follow the same rule.
    if (!FileExists(gameOptionPath)) InitGameOptionInfo();
    Save(gameOptionPath, GameOptionData);
}

void LocalFile::setRotateSensi(float value) {
    GameOptionData.rotateSensi = value;
    // The controls get the new value before the disk is touched, so they do not depend on the
    // write succeeding.
    ApplyRotateSensi();
    GameOptionSave();
}

void LocalFile::setAimingSensi(float value) {
    GameOptionData.aimingSensi = value;
    ApplyAimingSensi();
    GameOptionSave();
}

void LocalFile::ApplyRotateSensi() {
    if (rotateSensiHook_) rotateSensiHook_(GameOptionData.rotateSensi);
}

// Stage -----------------------------------------------------------------------------------------

void LocalFile::StageSaveDataLoad() {
    if (IsStageSaveDataLoaded) return;
    IsStageSaveDataLoaded = true;
    if (Load(stageSaveDataPath, StageSaveData) == Found::Missing) {
        InitStageSaveData();
        StageSaveDataSave();
    }
}

void LocalFile::InitStageSaveData() {
    StageSaveData.rankStage = 1;
    StageSaveData.sceneStage = 1;
}

void LocalFile::StageSaveDataSave() {
    if (!FileExists(stageSaveDataPath)) InitStageSaveData();
    Save(stageSaveDataPath, StageSaveData);
}

bool LocalFile::RepairSceneStage(const std::vector<int>& stageKeys) {
    // Without keys there is nothing to compare with, and front() below needs at least one.
    if (stageKeys.empty()) return false;
    const int saved = StageSaveData.sceneStage;
    if (saved == 0) return false;  // read as stage 1, as it always was
    int nearest = stageKeys.front();
    for (int key : stageKeys) {
        if (key == saved) return false;
        // Widened before subtracting, so a damaged value near the limits of int cannot overflow.
        // With keys 1, 2, 3, 10 and a saved 6 the distances are 5, 4, 3 and 4, so stage 3 is
        // chosen. On a tie the lower key wins whatever the order of the keys: with 4 and 8 a saved
        // 6 becomes 4.
        const auto distance = [saved](int k) { return std::abs(static_cast<long long>(k) - saved); };
        if (distance(key) < distance(nearest) || (distance(key) == distance(nearest) && key < nearest))
            nearest = key;
    }
    const std::string path = FullPath(stageSaveDataPath);
    std::string kept = "no copy was kept: no data folder is set";
    if (!path.empty()) {
        // The copy has to be taken before StageSaveDataSave below writes over the file. Failing to
        // take it does not stop the repair; the warning then says why there is none.
        auto copy = tovelKit::SaveFile::KeepCopy(path, "out-of-range");
        kept = copy ? "the file as it was is kept as " + copy->filename().string()
                    : "no copy could be kept (" + copy.error().message + ")";
    }
    engine::Log::WarningF("{}: the saved stage {} is no row of the stage table; it is now stage {} ({})",
                          stageSaveDataPath, saved, nearest, kept);
    StageSaveData.sceneStage = nearest;
    StageSaveDataSave();
    return true;
}

void LocalFile::UpdateStageProgress(int rank, int scene) {
    StageSaveData.rankStage = rank;
    StageSaveData.sceneStage = scene;
    StageSaveDataSave();
}

void LocalFile::UpdateRankStage(int i) {
    StageSaveData.rankStage = i;
    StageSaveDataSave();
}

void LocalFile::UpdateSceneStage(int i) {
    StageSaveData.sceneStage = i;
    StageSaveDataSave();
}

// Unlock progress -------------------------------------------------------------------------------

void LocalFile::UnlockItemSaveDataLoad() {
    if (IsUnlockItemSaveDataLoaded) return;
    IsUnlockItemSaveDataLoaded = true;
    if (Load(unlockItemSaveDataPath, UnlockItemSaveData) == Found::Missing) {
        InitUnlockItemSaveData();
        UnlockItemSaveDataSave();
        return;
    }
    // A file can be readable and still hold no list. An empty one is put in its place, while the
    // key and value read from the file stay.
    if (!UnlockItemSaveData.unlockSaveKey) UnlockItemSaveData.unlockSaveKey.emplace();
}

void LocalFile::InitUnlockItemSaveData() {
    UnlockItemSaveData.currentKey = 1;
    UnlockItemSaveData.currentValue = 0;
    UnlockItemSaveData.unlockSaveKey.emplace();
}

void LocalFile::UnlockItemSaveDataSave() {
    if (!FileExists(unlockItemSaveDataPath)) InitUnlockItemSaveData();
    Save(unlockItemSaveDataPath, UnlockItemSaveData);
}

// Inventory -------------------------------------------------------------------------------------

void LocalFile::InventorySaveDataLoad() {
    if (IsInventorySaveDataLoaded) return;
    IsInventorySaveDataLoaded = true;
    if (Load(inventorySaveDataPath, inventorySaveData) == Found::Missing) {
        InitInventorySaveData();
        InventorySaveDataSave();
        return;
    }
    // An empty-string selection is a choice and stays; only a missing one takes the default.
    tovelKit::InventorySaveData& inv = inventorySaveData;
    RepairOwned(inv.skins, inv.selectSkin, kDefaultSkin);
    RepairOwned(inv.dances, inv.selectDance, kDefaultDance);
    // Renaming comes before RepairOwned, because it can create repeats. A list of "SVD" and
    // "Halvern" becomes "Halvern" twice, and the repair then keeps one. In the other order "SVD"
    // alone would gain the default "Halvern" and afterwards turn into a second one. The result
    // stays in memory until the next save.
    if (inv.weapons)
        for (auto& name : *inv.weapons) RenameOld(name);
    RenameOld(inv.selectWeapon);
    RepairOwned(inv.weapons, inv.selectWeapon, std::string(DefaultWeapon));
}

void LocalFile::InitInventorySaveData() {
    tovelKit::InventorySaveData& inv = inventorySaveData;
    ResetOwned(inv.skins, inv.selectSkin, kDefaultSkin);
    ResetOwned(inv.weapons, inv.selectWeapon, std::string(DefaultWeapon));
    ResetOwned(inv.dances, inv.selectDance, kDefaultDance);
}

void LocalFile::InventorySaveDataSave() {
    if (!FileExists(inventorySaveDataPath)) InitInventorySaveData();
    Save(inventorySaveDataPath, inventorySaveData);
}

// The three lists are searched together, so the answer does not tell which kind of item was found.
bool LocalFile::HaveItem(const std::string& s) const {
    const tovelKit::InventorySaveData& inv = inventorySaveData;
    return Contains(inv.skins, s) || Contains(inv.dances, s) || Contains(inv.weapons, s);
}

bool LocalFile::UseItem(const std::string& s) const {
    const tovelKit::InventorySaveData& inv = inventorySaveData;
    return inv.selectSkin == s || inv.selectDance == s || inv.selectWeapon == s;
}

bool LocalFile::HaveSkin(const std::string& s) const { return Contains(inventorySaveData.skins, s); }

bool LocalFile::HaveDance(const std::string& s) {
    // Not const, because a missing list is created on the way. The answer is the same without it,
    // since Contains accepts a missing list.
    if (!inventorySaveData.dances) inventorySaveData.dances.emplace();
    return Contains(inventorySaveData.dances, s);
}

bool LocalFile::HaveWeapon(const std::string& s) {
    if (!inventorySaveData.weapons) inventorySaveData.weapons.emplace();
    return Contains(inventorySaveData.weapons, s);
}

bool LocalFile::UseSkin(const std::string& s) const { return inventorySaveData.selectSkin == s; }

bool LocalFile::UseDance(const std::string& s) {
    // A missing selection becomes the default before the comparison, so asking for the default
    // dance then gives true. UseSkin has no such step and gives false while nothing is selected.
    // The change reaches the disk with the next save.
    if (!inventorySaveData.selectDance) inventorySaveData.selectDance = kDefaultDance;
    return inventorySaveData.selectDance == s;
}

bool LocalFile::UseWeapon(const std::string& s) {
    if (!inventorySaveData.selectWeapon) inventorySaveData.selectWeapon = std::string(DefaultWeapon);
    return inventorySaveData.selectWeapon == s;
}

void LocalFile::AddSkin(const std::string& s) { Add(inventorySaveData.skins, s); }
void LocalFile::AddDance(const std::string& s) { Add(inventorySaveData.dances, s); }
void LocalFile::AddWeapon(const std::string& s) { Add(inventorySaveData.weapons, s); }

// Day stamps ------------------------------------------------------------------------------------

void LocalFile::SystemDailyLoad() {
    // No flag guards this load and Initialized does not run it. Each call reads the file again and
    // replaces what memory holds, so changes have to be saved before calling it.
    if (Load(systemDailyPath, SystemDailyData) == Found::Missing) {
        InitSystemDailyInfo();
        SystemDailySave();
    }
}

void LocalFile::InitSystemDailyInfo() { SystemDailyData = {}; }

void LocalFile::SystemDailySave() {
    if (!FileExists(systemDailyPath)) InitSystemDailyInfo();
    Save(systemDailyPath, SystemDailyData);
}
