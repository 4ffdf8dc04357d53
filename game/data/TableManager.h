#pragma once
// The stage table and the unlock table, loaded once per run and asked typed questions.
//
// Keys are the decimal row numbers written in the first column ("1", "2", ...); an int key is
// looked up as its plain decimal text, so " 1" or "01" in a file never matches. Cell
// comparisons ("TRUE", "0", "Roulette") are exact and case-sensitive.

#include "game/common/Singleton.h"

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class TableManager : public Singleton<TableManager> {
public:
    // Column name -> cell text. Columns past the end of a short line are absent, not empty.
    using Row = std::unordered_map<std::string, std::string>;

    // Row key -> row, in file order.
    class Table {
    public:
        // Adds a row; a key already present is refused (false) and the first row kept.
        bool Add(std::string key, Row row);
        const Row* Find(std::string_view key) const;
        bool Contains(std::string_view key) const { return Find(key) != nullptr; }
        size_t Count() const { return rows_.size(); }
        bool Empty() const { return rows_.empty(); }
        // (key, row) pairs in file order.
        const std::vector<std::pair<std::string, Row>>& Rows() const { return rows_; }
        // Header names after the key column, as the file wrote them (for validation).
        const std::vector<std::string>& Columns() const { return columns_; }
        void SetColumns(std::vector<std::string> columns) { columns_ = std::move(columns); }

    private:
        std::vector<std::pair<std::string, Row>> rows_;
        std::unordered_map<std::string, size_t> index_;
        std::vector<std::string> columns_;
    };

    // The stage table's columns, in the order the shipped tables write them.
    static const std::vector<std::string>& StageColumns();
    static const std::vector<std::string>& UnlockItemColumns();

    // Loads each table that is not loaded yet: the stage table named by the remote
    // configuration, then "UnlockItemTable". A configuration arriving later changes nothing.
    void Initialized();

    const Table& Stages() const { return stages; }
    void SetStages(Table t);
    const Table& UnlockItems() const { return unlockItems; }
    void SetUnlockItems(Table t);

    // The stage table's row keys that are whole numbers, in file order.
    std::vector<int> StageKeys() const;

    std::string GetStageScene(int key) const;
    std::string GetStageName(int key) const;
    // Key of the first row (file order) whose "Stage" is `stagename`; 1 when none is.
    int GetStageKey(std::string_view stagename) const;
    std::string GetStageShootingType(int key) const;
    std::string GetStageTargetType(int key) const;
    std::string GetStageImage(int key) const;
    std::string GetWantedImage(int key) const;
    std::string GetStageWeapon(int key) const;
    std::string GetBonusWeapon(int key) const;
    bool IsRouletteStage(int key) const;
    bool HaveStageWeapon(int key) const;

    bool UnlockItemContains(int key) const;
    std::string GetUnlockItemName(int key) const;
    std::string GetUnlockItemType(int key) const;
    std::string GetUnlockItemDesiredType(int key) const;
    int GetUnlockItemDesiredValue(int key) const;
    int GetUnlockItemDesiredValueStep(int key) const;
    bool UnlockItemImmediately(int key) const;
    bool UnlockItemNoAD(int key) const;

    // Reads the built-in text resource text/<name>.csv as a table. A missing or unreadable
    // resource is logged as an error and gives an empty table; repeated keys are logged and the
    // first row kept.
    static Table ReadTable(const std::string& name);
    // Builds a table from CSVRead's records (header first); `name` is for messages.
    static Table BuildTable(const std::vector<std::vector<std::string>>& records, std::string_view name);

    // Told the name of the stage table in use once it is loaded (the analytics services
    // subscribe; none by default).
    static void SetStageTableReporter(std::function<void(const std::string&)> reporter);

private:
    // A missing row reads as "0" for every stage getter, as the stage map expects for the
    // rows past the end of a short last block.
    std::string StageCell(int key, const char* column) const;
    std::string UnlockCell(int key, const char* column) const;
    int UnlockInt(int key, const char* column) const;

    Table stages;
    Table unlockItems;
    bool stagesLoaded = false;
    bool unlockItemsLoaded = false;

    inline static std::function<void(const std::string&)> stageTableReporter;
};
