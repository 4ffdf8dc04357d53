/*
 * Fills an item from its JSON fields and works out its lock state from the unlock table and the
 * saved progress. The lock queries rest on KeyOfName, which looks for the item's row below a given
 * key. The overloads without a table fetch the shared one, and where needed the progress, and
 * apply the same rules.
 */
#include "game/data/ItemData.h"

#include "engine/core/ContentError.h"
#include "game/data/ItemDataFieldReader.h"
#include "game/data/LocalFile.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>

namespace {

// Unlock keys run 1..N, so walking them by number finds rows in key order, not file order.
int KeyOfName(const TableManager::Table& table, const std::string& name, int endKey) {
    // endKey is exclusive: with 4, keys 1 to 3 are tried. A number without a row is skipped.
    for (int k = 1; k < endKey; ++k) {
        const TableManager::Row* row = table.Find(std::to_string(k));
        if (!row) continue;
        auto it = row->find("Name");
        if (it != row->end() && it->second == name) return k;
    }
    return -1;
}

int RowCount(const TableManager::Table& table) { return static_cast<int>(table.Count()); }

// Loads the unlock record on first need and returns a copy of it. Without a LocalFile the result
// is a default record.
tovelKit::UnlockItemSaveDatas Progress() {
    LocalFile* file = LocalFile::Instance();
    if (!file) return {};
    if (!file->IsUnlockItemSaveDataLoaded) file->UnlockItemSaveDataLoad();
    return file->UnlockItemSaveData;
}

const TableManager::Table& UnlockTable() {
    // Returned by reference, so the empty fallback has to outlive the call.
    static const TableManager::Table none;
    TableManager* tables = TableManager::Instance();
    return tables ? tables->UnlockItems() : none;
}

}  // namespace

bool ItemData::Islock(const TableManager::Table& unlockItems, int currentKey) const {
    if (unlock.empty()) return false;
    bool named = false;
    for (const auto& [key, row] : unlockItems.Rows()) {
        // Any column counts as naming the item here, not just "Name".
        for (const auto& [column, cell] : row)
            if (cell == assetName) named = true;
        if (named) break;
    }
    if (!named) return false;
    // An item in row 5 is locked while currentKey is 5 and open once it is 6.
    return KeyOfName(unlockItems, assetName, currentKey) == -1;
}

// True when the item's row is already passed but its key is still listed in unlockSaveKey. The -1
// test is needed because Islock is also false for items the table does not name.
bool ItemData::IsADlock(const TableManager::Table& unlockItems,
                        const tovelKit::UnlockItemSaveDatas& progress) const {
    if (Islock(unlockItems, progress.currentKey)) return false;
    const int k = GetUnlockTableKey(unlockItems, progress.currentKey);
    if (k == -1 || !progress.unlockSaveKey) return false;
    const auto& saved = *progress.unlockSaveKey;
    return std::find(saved.begin(), saved.end(), k) != saved.end();
}

int ItemData::GetUnlockTableKey(const TableManager::Table& unlockItems, int k) const {
    return KeyOfName(unlockItems, assetName, k);
}

bool ItemData::Islock() const { return Islock(UnlockTable(), Progress().currentKey); }
bool ItemData::IsADlock() const { return IsADlock(UnlockTable(), Progress()); }
int ItemData::GetUnlockTableKey() const {
    const TableManager::Table& table = UnlockTable();
    // The +1 makes the last row count: 12 rows search keys 1 to 12, provided the numbering has no
    // gaps.
    return KeyOfName(table, assetName, RowCount(table) + 1);
}
int ItemData::GetUnlockTableKey(int k) const { return KeyOfName(UnlockTable(), assetName, k); }

void ItemData::Read(const nlohmann::json& fields, const std::string& file) {
    FieldReader r(file, assetName);
    if (!fields.is_object())
        r.Fail("", "an item must be a JSON object, not " + std::string(fields.type_name()));
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        if (it.key() == "name" || it.key() == "kind") continue;
        r.SetField(it.key());
        // An unknown key is an error, so a misspelt field cannot quietly leave its default in
        // place.
        if (!ReadField(it.key(), it.value(), r))
            r.Fail(it.key(), std::string("is not a field of ") + std::string(Kind()));
    }
    // Runs last, when every field given is in place.
    OnEnable();
}

// Returning false lets Read report the name; DanceData tries its own field first and then comes
// here.
bool ItemData::ReadField(const std::string& field, const nlohmann::json& v, FieldReader& r) {
    if (field == "itemName")
        r.Read(v, itemName);
    else if (field == "tier")
        r.Read(v, tier);
    else if (field == "price")
        r.Read(v, price);
    else if (field == "sprite")
        r.Read(v, sprite);
    else if (field == "unlock")
        r.Read(v, unlock);
    else
        return false;
    return true;
}
