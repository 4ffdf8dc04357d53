/*
 * Loads the stage and unlock tables from CSV text and answers questions about their rows by
 * integer key. Initialized picks the stage table's name and ReadTable fetches the text, which
 * BuildTable turns into a Table. The getters then go through StageCell, UnlockCell or UnlockInt,
 * which decide what a missing row or a malformed cell reads as. Call Initialized, or the two
 * setters, before asking; until then the tables are empty.
 */
#include "game/data/TableManager.h"

#include "engine/core/ContentError.h"
#include "engine/core/Log.h"
#include "game/data/ContentCheck.h"
#include "engine/core/Resources.h"
#include "game/data/RemoteConfig.h"
#include "game/data/TovelFunc.h"

#include <charconv>
#include <exception>

namespace {
std::string KeyText(int key) { return std::to_string(key); }
}  // namespace

// Rows live in a vector to keep file order, and index_ maps each key to its position there. The
// two must grow together, as Find trusts the stored position.
bool TableManager::Table::Add(std::string key, Row row) {
    if (index_.count(key)) return false;
    // Stores the position before the row is appended, when size() is still the new row's index,
    // and copies the key, which the next line moves away.
    index_.emplace(key, rows_.size());
    rows_.emplace_back(std::move(key), std::move(row));
    return true;
}

// The pointer leads into the row vector, so a later Add may invalidate it when the vector grows.
const TableManager::Row* TableManager::Table::Find(std::string_view key) const {
    auto it = index_.find(std::string(key));
    return it == index_.end() ? nullptr : &rows_[it->second].second;
}

const std::vector<std::string>& TableManager::StageColumns() {
    static const std::vector<std::string> columns{"Stage", "scene",       "ShootingType", "TargetType",
                                                  "Image", "WantedImage", "StageWeapon",  "BonusWeapon"};
    return columns;
}

const std::vector<std::string>& TableManager::UnlockItemColumns() {
    static const std::vector<std::string> columns{
        "Name", "Type", "DesiredType", "DesiredValue", "DesiredValueStep", "Immediately", "NoAD"};
    return columns;
}

void TableManager::SetStageTableReporter(std::function<void(const std::string&)> reporter) {
    stageTableReporter = std::move(reporter);
}

// Each table has its own loaded flag, so one set by hand is kept while the other is still read.
// The flags are set even if reading gave an empty table, so a failed read is not tried again.
void TableManager::Initialized() {
    if (!stagesLoaded) {
        std::string name = RemoteConfig::Instance().StageTable();
        const std::string builtIn = RemoteConfig::ConfigData{}.StageTable;  // checked at start-up
        // Only a name that differs from the default is checked here. If the check throws a
        // ContentError, the built-in name replaces it, and the reporter below is told the name
        // really used.
        if (name != builtIn) {
            try {
                ContentCheck::StageTable(engine::Resources::ReadText("text/" + name, ".csv"),
                                         "text/" + name + ".csv");
            } catch (const engine::ContentError& e) {
                engine::Log::Warning(std::string("TableManager: ") + e.what() + "; the stage table \"" +
                                     builtIn + "\" is used");
                name = builtIn;
            }
        }
        stages = ReadTable(name);
        stagesLoaded = true;
        if (stageTableReporter) stageTableReporter(name);
    }
    if (!unlockItemsLoaded) {
        unlockItems = ReadTable("UnlockItemTable");
        unlockItemsLoaded = true;
    }
}

// Marks the table as loaded, so a later Initialized neither replaces it nor calls the reporter for
// it.
void TableManager::SetStages(Table t) {
    stages = std::move(t);
    stagesLoaded = true;
}

void TableManager::SetUnlockItems(Table t) {
    unlockItems = std::move(t);
    unlockItemsLoaded = true;
}

TableManager::Table TableManager::ReadTable(const std::string& name) {
    std::string text;
    try {
        text = engine::Resources::ReadText("text/" + name, ".csv");
    } catch (const std::exception& e) {
        engine::Log::Error("TableManager: cannot read table \"" + name + "\": " + e.what());
        return {};
    }
    return BuildTable(TovelFunc::CSVRead(text), name);
}

// The first cell of each later record is its key, so a record must have at least one cell. The
// other cells are stored under the header name at the same position. With the header
// "key,Stage,scene", the record "3,Beach" gives row "3" with Stage = "Beach" and no "scene" entry.
TableManager::Table TableManager::BuildTable(const std::vector<std::vector<std::string>>& records,
                                             std::string_view name) {
    Table table;
    if (records.empty()) return table;
    const std::vector<std::string>& header = records.front();
    // Drops the key column's name; the check keeps begin() + 1 from passing the end of an empty
    // header.
    table.SetColumns(std::vector<std::string>(header.begin() + (header.empty() ? 0 : 1), header.end()));
    for (size_t r = 1; r < records.size(); ++r) {
        const std::vector<std::string>& record = records[r];
        Row row;
        // A repeated header name keeps the later cell, as the columns are read left to right.
        for (size_t c = 1; c < record.size() && c < header.size(); ++c) row[header[c]] = record[c];
        if (!table.Add(record.front(), std::move(row)))
            engine::Log::Error(
                fmt::format("TableManager: table \"{}\" has row key \"{}\" twice; "
                            "the first row is kept",
                            name, record.front()));
    }
    return table;
}

// A missing row gives "0", but a missing column in an existing row gives an empty string, so
// callers that test for "no value" must handle both.
std::string TableManager::StageCell(int key, const char* column) const {
    const Row* row = stages.Find(KeyText(key));
    if (!row) return "0";
    auto it = row->find(column);
    return it == row->end() ? std::string() : it->second;
}

// Unlike StageCell, a missing row gives a warning and an empty string, so the yes/no getters read
// it as false.
std::string TableManager::UnlockCell(int key, const char* column) const {
    const Row* row = unlockItems.Find(KeyText(key));
    if (!row) {
        engine::Log::Warning(fmt::format("TableManager: unlock table has no row {} ({})", key, column));
        return {};
    }
    auto it = row->find(column);
    return it == row->end() ? std::string() : it->second;
}

int TableManager::UnlockInt(int key, const char* column) const {
    const std::string cell = UnlockCell(key, column);
    int value = 0;
    const char* end = cell.data() + cell.size();
    auto [ptr, ec] = std::from_chars(cell.data(), end, value);
    // The whole cell must be a number that fits an int: "12" gives 12, while "12a", " 12", "+12"
    // and an empty cell are logged and give 0. A missing row also ends here, after UnlockCell's
    // warning.
    if (cell.empty() || ec != std::errc() || ptr != end) {
        engine::Log::Error(
            fmt::format("TableManager: unlock table row {} column \"{}\" is not an "
                        "integer: \"{}\"",
                        key, column, cell));
        return 0;
    }
    return value;
}

std::vector<int> TableManager::StageKeys() const {
    std::vector<int> keys;
    for (const auto& [key, row] : stages.Rows()) {
        int value = 0;
        auto [ptr, ec] = std::from_chars(key.data(), key.data() + key.size(), value);
        // Keys that are not entirely a number, or overflow an int, are skipped without a message.
        if (ec == std::errc() && ptr == key.data() + key.size()) keys.push_back(value);
    }
    return keys;
}

std::string TableManager::GetStageScene(int key) const { return StageCell(key, "scene"); }
std::string TableManager::GetStageName(int key) const { return StageCell(key, "Stage"); }
std::string TableManager::GetStageShootingType(int key) const { return StageCell(key, "ShootingType"); }
std::string TableManager::GetStageTargetType(int key) const { return StageCell(key, "TargetType"); }
std::string TableManager::GetStageImage(int key) const { return StageCell(key, "Image"); }
std::string TableManager::GetWantedImage(int key) const { return StageCell(key, "WantedImage"); }
std::string TableManager::GetStageWeapon(int key) const { return StageCell(key, "StageWeapon"); }
std::string TableManager::GetBonusWeapon(int key) const { return StageCell(key, "BonusWeapon"); }

// Searches the rows in file order, so the cost grows with the table. The first row with the name
// settles the answer: if its key is not an integer, the error is logged and 1 returned without
// trying later rows.
int TableManager::GetStageKey(std::string_view stagename) const {
    for (const auto& [key, row] : stages.Rows()) {
        auto it = row.find("Stage");
        if (it == row.end() || it->second != stagename) continue;
        int value = 0;
        auto [ptr, ec] = std::from_chars(key.data(), key.data() + key.size(), value);
        if (ec == std::errc() && ptr == key.data() + key.size()) return value;
        engine::Log::Error("TableManager: stage table key \"" + key + "\" is not an integer");
        return 1;
    }
    return 1;
}

bool TableManager::IsRouletteStage(int key) const { return GetStageTargetType(key) == "Roulette"; }

bool TableManager::HaveStageWeapon(int key) const {
    const std::string weapon = GetStageWeapon(key);
    // "0" stands for no weapon, which also covers a missing row, since StageCell reads that as
    // "0".
    return !weapon.empty() && weapon != "0";
}

bool TableManager::UnlockItemContains(int key) const { return unlockItems.Contains(KeyText(key)); }
std::string TableManager::GetUnlockItemName(int key) const { return UnlockCell(key, "Name"); }
std::string TableManager::GetUnlockItemType(int key) const { return UnlockCell(key, "Type"); }
std::string TableManager::GetUnlockItemDesiredType(int key) const { return UnlockCell(key, "DesiredType"); }
int TableManager::GetUnlockItemDesiredValue(int key) const { return UnlockInt(key, "DesiredValue"); }
int TableManager::GetUnlockItemDesiredValueStep(int key) const { return UnlockInt(key, "DesiredValueStep"); }
bool TableManager::UnlockItemImmediately(int key) const { return UnlockCell(key, "Immediately") == "TRUE"; }
bool TableManager::UnlockItemNoAD(int key) const { return UnlockCell(key, "NoAD") == "TRUE"; }
