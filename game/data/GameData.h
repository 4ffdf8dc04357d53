#pragma once
// The catalogue: the skins, dances and weapons the player collects (in inventory order), the
// weapons only stages hand out, and one enemy portrait per enemy kind. Every lookup is by the
// item's asset name, the name the save files and the tables use.
//
// Authored as data: assets/items/{weapons,skins,dances}.json define the items, and
// assets/items/GameData.json lists them by name.

#include "game/data/DanceData.h"
#include "game/data/ItemData.h"
#include "game/data/SkinData.h"
#include "game/data/WeaponData.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class GameData {
public:
    std::vector<std::shared_ptr<SkinData>> skinDatas;
    std::vector<std::shared_ptr<DanceData>> danceDatas;
    std::vector<std::shared_ptr<WeaponData>> weaponDatas;
    std::vector<std::shared_ptr<WeaponData>> stageWeaponDatas;  // named by "StageWeapon"/"BonusWeapon"
    std::vector<std::string> portraitList;                      // sprite per enemy kind number

    const std::vector<std::shared_ptr<SkinData>>& SkinDatas() const { return skinDatas; }
    const std::vector<std::shared_ptr<DanceData>>& DanceDatas() const { return danceDatas; }
    const std::vector<std::shared_ptr<WeaponData>>& WeaponDatas() const { return weaponDatas; }

    // The first entry of that list with the asset name; null when none has it.
    SkinData* GetSkin(std::string_view s) const;
    DanceData* GetDance(std::string_view s) const;
    WeaponData* GetWeapon(std::string_view s) const;
    WeaponData* GetStageWeapon(std::string_view s) const;
    // A weapon, else a dance, else a skin.
    ItemData* GetItem(std::string_view s) const;

    std::vector<ItemData*> GetSkinList() const;
    std::vector<ItemData*> GetDanceList() const;
    std::vector<ItemData*> GetWeaponList() const;

    // Enemy kinds are numbered from 0 (Zombie_Green) to 8 (Dragon); -1 is None. Empty (no
    // sprite) for None or a number without a portrait.
    static constexpr int kEnemyTypeNone = -1;
    std::string GetPortrait(int enemyType) const;

    // Reads assets/items/ (see the top of this file). Broken content throws engine::ContentError
    // naming the file, the item and the field.
    static GameData Load();
    // The same from texts (tests, tools): the three item files and the list file.
    static GameData FromJson(std::string_view weapons, std::string_view skins, std::string_view dances,
                             std::string_view lists);
    // The catalogue of this run, read on first use; null (with the error logged) when the
    // shipped content is broken.
    static const GameData* Shared();
};
