#pragma once
// Base of everything the player can own or use. An item's identity is its asset name (the
// name in the save files and the tables), not itemName, which is only the localisation key of
// its display name.
//
// Items are authored as JSON (assets/items/) and read once; nothing changes them afterwards.

#include "game/data/TableManager.h"
#include "game/data/UnlockItemSaveDatas.h"

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <string_view>

class ItemData {
public:
    ItemData() = default;
    virtual ~ItemData() = default;
    ItemData(const ItemData&) = default;
    ItemData& operator=(const ItemData&) = default;

    std::string itemName = "UNKNOWN";  // localisation key of the display name
    int tier = 1;                      // stars on the inventory tile
    int price = 0;                     // coins
    std::string sprite;                // tile icon (sprite asset name); empty: none
    std::string unlock;                // large unlock picture; an item without one is never locked

    const std::string& name() const { return assetName; }
    void setName(std::string n) { assetName = std::move(n); }
    // The record's class as authored ("SniperData", "SkinData", ...).
    virtual std::string_view Kind() const { return "ItemData"; }

    // With the unlock table and the unlock progress of this run (TableManager, LocalFile).
    bool Islock() const;
    bool IsADlock() const;
    int GetUnlockTableKey() const;
    // Restricted to the keys 1 .. k - 1 (the rows already reached when k is the current key).
    int GetUnlockTableKey(int k) const;

    // The same with the table and progress given.
    bool Islock(const TableManager::Table& unlockItems, int currentKey) const;
    bool IsADlock(const TableManager::Table& unlockItems,
                  const tovelKit::UnlockItemSaveDatas& progress) const;
    int GetUnlockTableKey(const TableManager::Table& unlockItems, int k) const;

    // Reads the authored fields from a JSON object; `file` names the asset in errors. A member
    // that is not a field of this kind, or of the wrong type, throws engine::ContentError.
    void Read(const nlohmann::json& fields, const std::string& file);
    // Runs once the fields are read (the record becoming enabled).
    virtual void OnEnable() {}

    // Reads one field of this kind; false when the kind has no field of that name.
    class FieldReader;
    virtual bool ReadField(const std::string& field, const nlohmann::json& value, FieldReader& r);

private:
    std::string assetName;
};
