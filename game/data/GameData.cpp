/*
 * Builds the catalogue from four JSON texts and answers lookups by asset name. Each item file
 * becomes a map of finished items, and the list file then picks from those maps by name, which
 * fixes the order of the public vectors. Items are held by shared pointer, so a weapon named in
 * both weapon lists is one object. The first problem found throws a ContentError and ends the
 * build; Shared catches it, logs it and returns null.
 */
#include "game/data/GameData.h"
#include "engine/core/JsonGuard.h"

#include "engine/core/ContentError.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/data/MinigunData.h"
#include "game/data/PistolData.h"
#include "game/data/RifleData.h"
#include "game/data/RocketLauncherData.h"
#include "game/data/SniperData.h"

#include <nlohmann/json.hpp>

#include <map>
#include <mutex>
#include <optional>

namespace {

using Json = nlohmann::json;

// The top level has to be an object because Member looks its lists up by key.
Json ParseFile(std::string_view text, const std::string& file) {
    Json doc = engine::ParseJsonGuarded(text, file);
    if (!doc.is_object()) throw engine::ContentError(file, "", "must be a JSON object");
    return doc;
}

// The returned reference points into doc, so doc must outlive it. A missing key and a value of
// another type fail alike, while an empty list passes.
const Json& Member(const Json& doc, const char* key, const std::string& file) {
    auto it = doc.find(key);
    if (it == doc.end() || !it->is_array()) throw engine::ContentError(file, key, "must be a list");
    return *it;
}

// An unknown kind gives null, which ReadItems reports just like a kind that sits in the wrong
// file.
std::shared_ptr<ItemData> MakeItem(std::string_view kind) {
    if (kind == "SniperData") return std::make_shared<SniperData>();
    if (kind == "RifleData") return std::make_shared<RifleData>();
    if (kind == "PistolData") return std::make_shared<PistolData>();
    if (kind == "MinigunData") return std::make_shared<MinigunData>();
    if (kind == "RocketLauncherData") return std::make_shared<RocketLauncherData>();
    if (kind == "SkinData") return std::make_shared<SkinData>();
    if (kind == "DanceData") return std::make_shared<DanceData>();
    return nullptr;
}

// Items of one file by asset name; `family` is the base every item there must derive from.
template <class Family>
std::map<std::string, std::shared_ptr<Family>> ReadItems(std::string_view text, const std::string& file) {
    std::map<std::string, std::shared_ptr<Family>> out;
    const Json doc = ParseFile(text, file);
    const Json& items = Member(doc, "items", file);
    for (size_t i = 0; i < items.size(); ++i) {
        const Json& e = items[i];
        const std::string place = "items[" + std::to_string(i) + "]";
        if (!e.is_object()) throw engine::ContentError(file, place, "an item must be a JSON object");
        auto name = e.find("name");
        // The name is checked before the kind so that the later errors can name the item instead
        // of its index.
        if (name == e.end() || !name->is_string() || name->get<std::string>().empty())
            throw engine::ContentError(file, place, "needs a \"name\" (its asset name)");
        auto kind = e.find("kind");
        if (kind == e.end() || !kind->is_string())
            throw engine::ContentError(file, name->get<std::string>(), "needs a \"kind\"");
        std::shared_ptr<ItemData> item = MakeItem(kind->get<std::string>());
        // The cast is the family check: a "DanceData" entry in the weapons file makes an item that
        // is no WeaponData, so typed is null. Casting the null of an unknown kind gives null too.
        auto typed = std::dynamic_pointer_cast<Family>(item);
        if (!typed)
            throw engine::ContentError(file, name->get<std::string>(),
                                       "kind \"" + kind->get<std::string>() + "\" does not belong here");
        // The name has to be set before Read, which skips the "name" key and passes the asset name
        // to its FieldReader.
        typed->setName(name->get<std::string>());
        typed->Read(e, file);
        // emplace inserts nothing when the key is taken and returns false in second, which is how
        // a duplicate shows up.
        if (!out.emplace(typed->name(), typed).second)
            throw engine::ContentError(file, typed->name(), "the name is used twice");
    }
    return out;
}

// Resolves the names in list order and shares the items rather than copying them. A name listed
// twice yields the same item twice, and an empty list yields an empty vector.
template <class T>
std::vector<std::shared_ptr<T>> Pick(const std::map<std::string, std::shared_ptr<T>>& items,
                                     const Json& names, const std::string& file, const char* list) {
    std::vector<std::shared_ptr<T>> out;
    for (size_t i = 0; i < names.size(); ++i) {
        // Gives the position for the error text, such as "skinDatas[2]" for the third name.
        const std::string place = std::string(list) + "[" + std::to_string(i) + "]";
        if (!names[i].is_string()) throw engine::ContentError(file, place, "must be an item name");
        auto it = items.find(names[i].get<std::string>());
        if (it == items.end())
            throw engine::ContentError(file, place, "no item named \"" + names[i].get<std::string>() + "\"");
        out.push_back(it->second);
    }
    return out;
}

// A linear scan that skips null entries, which the public vectors can hold. The list keeps
// ownership of the item returned.
template <class T>
T* FindByName(const std::vector<std::shared_ptr<T>>& list, std::string_view s) {
    for (const auto& e : list)
        if (e && e->name() == s) return e.get();
    return nullptr;
}

// A null entry stays in the result as null, so positions match those of the source list.
template <class T>
std::vector<ItemData*> AsItems(const std::vector<std::shared_ptr<T>>& list) {
    std::vector<ItemData*> out;
    out.reserve(list.size());
    for (const auto& e : list) out.push_back(e.get());
    return out;
}

}  // namespace

SkinData* GameData::GetSkin(std::string_view s) const { return FindByName(skinDatas, s); }
DanceData* GameData::GetDance(std::string_view s) const { return FindByName(danceDatas, s); }
WeaponData* GameData::GetWeapon(std::string_view s) const { return FindByName(weaponDatas, s); }
WeaponData* GameData::GetStageWeapon(std::string_view s) const { return FindByName(stageWeaponDatas, s); }

// stageWeaponDatas is not searched, so a name found only there gives null.
ItemData* GameData::GetItem(std::string_view s) const {
    if (ItemData* w = GetWeapon(s)) return w;
    if (ItemData* d = GetDance(s)) return d;
    return GetSkin(s);
}

std::vector<ItemData*> GameData::GetSkinList() const { return AsItems(skinDatas); }
std::vector<ItemData*> GameData::GetDanceList() const { return AsItems(danceDatas); }
std::vector<ItemData*> GameData::GetWeaponList() const { return AsItems(weaponDatas); }

// With nine portraits, 0 to 8 return a name, while -1 and 9 return the empty string.
std::string GameData::GetPortrait(int enemyType) const {
    if (enemyType < 0 || static_cast<size_t>(enemyType) >= portraitList.size()) return {};
    return portraitList[static_cast<size_t>(enemyType)];
}

GameData GameData::FromJson(std::string_view weapons, std::string_view skins, std::string_view dances,
                            std::string_view lists) {
    // All three item files are read in full before the lists, so a broken item fails the build
    // even when no list names it.
    const auto weaponItems = ReadItems<WeaponData>(weapons, "items/weapons.json");
    const auto skinItems = ReadItems<SkinData>(skins, "items/skins.json");
    const auto danceItems = ReadItems<DanceData>(dances, "items/dances.json");
    const std::string file = "items/GameData.json";
    const Json doc = ParseFile(lists, file);
    GameData data;
    data.skinDatas = Pick(skinItems, Member(doc, "skinDatas", file), file, "skinDatas");
    data.danceDatas = Pick(danceItems, Member(doc, "danceDatas", file), file, "danceDatas");
    data.weaponDatas = Pick(weaponItems, Member(doc, "weaponDatas", file), file, "weaponDatas");
    data.stageWeaponDatas =
        Pick(weaponItems, Member(doc, "stageWeaponDatas", file), file, "stageWeaponDatas");
    // Order matters here, because GetPortrait uses the enemy kind as the index. Only the type of
    // each entry is checked, not whether the sprite exists.
    const Json& portraits = Member(doc, "portraitList", file);
    for (size_t i = 0; i < portraits.size(); ++i) {
        if (!portraits[i].is_string())
            throw engine::ContentError(file, "portraitList[" + std::to_string(i) + "]",
                                       "must be a sprite name");
        data.portraitList.push_back(portraits[i].get<std::string>());
    }
    return data;
}

GameData GameData::Load() {
    using engine::Resources;
    return FromJson(Resources::ReadText("items/weapons", ".json"),
                    Resources::ReadText("items/skins", ".json"), Resources::ReadText("items/dances", ".json"),
                    Resources::ReadText("items/GameData", ".json"));
}

const GameData* GameData::Shared() {
    static std::once_flag once;
    static std::optional<GameData> shared;
    // The exception is caught inside the lambda so that call_once counts the attempt as done; if
    // it escaped, the next caller would run Load again. After a failure shared stays empty, so
    // later calls return null without logging again.
    std::call_once(once, [] {
        try {
            shared = Load();
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("GameData: the catalogue cannot be read: ") + e.what());
        }
    });
    return shared ? &*shared : nullptr;
}
