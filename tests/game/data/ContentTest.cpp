// The shipped tables, texts and catalogue agree with each other and hold the names the code
// looks for. Stage rows naming a scene that is not built yet are reported, not failed.

#include "engine/core/Resources.h"
#include "game/data/GameData.h"
#include "game/data/LocalisationSystem.h"
#include "game/data/RemoteConfig.h"
#include "game/data/TableManager.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kStageTables{"StageTable", "StageTableB"};
const std::vector<std::string> kLanguages{"English", "Korean",     "Japanese", "ChineseSimplified",
                                          "Spanish", "Portuguese", "Russian",  "Arabic"};

class ContentTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        previousRoot = new fs::path(engine::Resources::root());
        engine::Resources::setRoot(SNIPER_ASSETS_DIR);
    }
    static void TearDownTestSuite() {
        engine::Resources::setRoot(*previousRoot);
        delete previousRoot;
    }
    static std::vector<std::vector<std::string>> LocalisationRecords() {
        return LocalisationSystem::ReadRecords(engine::Resources::ReadText("text/localisation", ".csv"));
    }
    static std::set<std::string> LocalisationKeys() {
        std::set<std::string> keys;
        const auto records = LocalisationRecords();
        for (size_t i = 1; i < records.size(); ++i) keys.insert(records[i][0]);
        return keys;
    }
    inline static fs::path* previousRoot = nullptr;
};

TEST_F(ContentTest, CatalogueLoadsWithTheSaveDefaults) {
    const GameData data = GameData::Load();
    ASSERT_NE(data.GetSkin("FBI White"), nullptr);
    ASSERT_NE(data.GetWeapon("Halvern"), nullptr);
    ASSERT_NE(data.GetDance("Applause"), nullptr);
    EXPECT_EQ(data.portraitList.size(), 9u);
    std::set<std::string_view> kinds;
    for (const auto& w : data.weaponDatas) kinds.insert(w->Kind());
    for (const auto& w : data.stageWeaponDatas) kinds.insert(w->Kind());
    EXPECT_EQ(kinds, (std::set<std::string_view>{"SniperData", "RifleData", "PistolData", "MinigunData",
                                                 "RocketLauncherData"}));
    for (const auto& d : data.danceDatas) EXPECT_EQ(d->DanceAnimationName(), d->name());
    EXPECT_GE(data.skinDatas.size(), 4u);
    EXPECT_GE(data.danceDatas.size(), 4u);
}

// Names of the children of the root object "Stages" in a scene file.
std::set<std::string> StageNamesOf(const std::string& scene) {
    std::ifstream in(fs::path(SNIPER_ASSETS_DIR) / "scenes" / (scene + ".scene.json"));
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    std::set<std::string> names;
    if (doc.is_discarded() || !doc.contains("objects")) return names;
    for (const auto& o : doc["objects"]) {
        if (o.value("name", "") != "Stages" || !o.contains("children")) continue;
        for (const auto& child : o["children"]) names.insert(child.value("name", ""));
    }
    return names;
}

TEST_F(ContentTest, StageTablesAreWellFormed) {
    const GameData data = GameData::Load();
    std::set<std::string> notBuilt;
    for (const std::string& name : kStageTables) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(RemoteConfig::IsBuiltInStageTable(name));
        const TableManager::Table table = TableManager::ReadTable(name);
        ASSERT_FALSE(table.Empty());
        for (const std::string& column : TableManager::StageColumns())
            EXPECT_NE(std::find(table.Columns().begin(), table.Columns().end(), column),
                      table.Columns().end())
                << column;
        int expectedKey = 1;
        for (const auto& [key, row] : table.Rows()) {
            EXPECT_EQ(key, std::to_string(expectedKey++)) << "keys run 1..N in file order";
            for (const std::string& column : TableManager::StageColumns())
                EXPECT_TRUE(row.count(column)) << "row " << key << " lacks " << column;
            for (const char* column : {"StageWeapon", "BonusWeapon"}) {
                const std::string cell = row.count(column) ? row.at(column) : "";
                if (cell.empty() || cell == "0") continue;
                EXPECT_NE(data.GetStageWeapon(cell), nullptr)
                    << "row " << key << " " << column << " " << cell;
            }
            const std::string scene = row.count("scene") ? row.at("scene") : "";
            EXPECT_FALSE(scene.empty()) << "row " << key;
            if (!engine::Resources::Exists("scenes/" + scene, ".scene.json")) {
                notBuilt.insert(scene);
                continue;
            }
            const std::set<std::string> stages = StageNamesOf(scene);
            EXPECT_TRUE(stages.count(row.at("Stage")))
                << "row " << key << ": scene " << scene << " has no child \"" << row.at("Stage")
                << "\" of \"Stages\"";
        }
    }
    for (const std::string& scene : notBuilt)
        std::cout << "[ note ] scene \"" << scene << "\" is not built yet\n";
}

TEST_F(ContentTest, UnlockRowsNameCatalogueItemsOfTheirType) {
    const GameData data = GameData::Load();
    const TableManager::Table table = TableManager::ReadTable("UnlockItemTable");
    ASSERT_FALSE(table.Empty());
    int expectedKey = 1;
    for (const auto& [key, row] : table.Rows()) {
        SCOPED_TRACE("row " + key);
        EXPECT_EQ(key, std::to_string(expectedKey++));
        for (const std::string& column : TableManager::UnlockItemColumns())
            ASSERT_TRUE(row.count(column)) << column;
        const std::string& name = row.at("Name");
        const std::string& type = row.at("Type");
        ItemData* item = data.GetItem(name);
        ASSERT_NE(item, nullptr) << name;
        if (type == "Weapon")
            EXPECT_NE(data.GetWeapon(name), nullptr) << name;
        else if (type == "Skin")
            EXPECT_NE(data.GetSkin(name), nullptr) << name;
        else if (type == "Dance")
            EXPECT_NE(data.GetDance(name), nullptr) << name;
        else
            ADD_FAILURE() << "Type " << type;
        EXPECT_FALSE(item->unlock.empty()) << name << " has no unlock picture, so it would never be locked";
        for (const char* column : {"DesiredValue", "DesiredValueStep"}) {
            const std::string& cell = row.at(column);
            EXPECT_TRUE(!cell.empty() && cell.find_first_not_of("0123456789") == std::string::npos) << column;
        }
    }
    for (const char* name : {"Halvern", "FBI White", "Applause"})
        EXPECT_EQ(data.GetItem(name)->GetUnlockTableKey(table, static_cast<int>(table.Count()) + 1), -1)
            << name << " is owned from the start";
}

TEST_F(ContentTest, LocalisationHasEveryLanguageAndKey) {
    const auto records = LocalisationRecords();
    ASSERT_GT(records.size(), 1u);
    EXPECT_EQ(std::vector<std::string>(records[0].begin() + 1, records[0].end()), kLanguages);
    std::set<std::string> seen;
    for (size_t i = 1; i < records.size(); ++i) {
        const auto& r = records[i];
        EXPECT_TRUE(seen.insert(r[0]).second) << "key " << r[0] << " twice";
        ASSERT_EQ(r.size(), kLanguages.size() + 1) << r[0];
        for (size_t c = 1; c < r.size(); ++c)
            EXPECT_NE(r[c].find_first_not_of(" \t"), std::string::npos)
                << "key " << r[0] << " has no text in " << kLanguages[c - 1];
    }
    const std::set<std::string> keys = LocalisationKeys();
    for (const char* key : {"s_gameinfo_level", "s_gameinfo_failed", "s_gameinfo_game_level", "UNKNOWN"})
        EXPECT_TRUE(keys.count(key)) << key;
    const GameData data = GameData::Load();
    auto check = [&](const auto& list) {
        for (const auto& item : list)
            EXPECT_TRUE(keys.count(item->itemName)) << item->name() << ": " << item->itemName;
    };
    check(data.skinDatas);
    check(data.danceDatas);
    check(data.weaponDatas);
    check(data.stageWeaponDatas);
}

// Every key the code asks for by name is in the table: a literal passed to LocalisationSystem::Get
// anywhere in the game's or the app's sources.
TEST_F(ContentTest, KeysNamedInTheCodeResolve) {
    const std::set<std::string> keys = LocalisationKeys();
    const fs::path root = fs::path(SNIPER_ASSETS_DIR).parent_path();
    const std::regex call(R"re(LocalisationSystem::Get\(\s*"([^"]+)")re");
    size_t found = 0;
    for (const char* folder : {"game", "app"}) {
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            const auto ext = entry.path().extension();
            if (ext != ".cpp" && ext != ".h") continue;
            std::ifstream in(entry.path());
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            for (std::sregex_iterator m(text.begin(), text.end(), call), end; m != end; ++m, ++found)
                EXPECT_TRUE(keys.count((*m)[1].str()))
                    << entry.path().string() << " asks for key " << (*m)[1] << ", which the table lacks";
        }
    }
    EXPECT_GT(found, 0u) << "no key found in the sources: the pattern no longer matches the calls";
}

// Every TextLocaliserUI key authored in a scene or prefab is in the table.
void CollectKeys(const nlohmann::json& j, std::vector<std::string>& out) {
    if (j.is_object()) {
        auto type = j.find("type");
        if (type != j.end() && *type == "TextLocaliserUI") {
            auto key = j.find("key");
            if (key != j.end() && key->is_string() && !key->get<std::string>().empty()) out.push_back(*key);
        }
        for (const auto& [k, v] : j.items()) CollectKeys(v, out);
    } else if (j.is_array()) {
        for (const auto& v : j) CollectKeys(v, out);
    }
}

TEST_F(ContentTest, AuthoredLocaliserKeysResolve) {
    const std::set<std::string> keys = LocalisationKeys();
    for (const char* folder : {"scenes", "prefabs"}) {
        const fs::path dir = fs::path(SNIPER_ASSETS_DIR) / folder;
        if (!fs::exists(dir)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(dir)) {
            if (entry.path().extension() != ".json") continue;
            std::ifstream in(entry.path());
            const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
            if (doc.is_discarded()) {  // broken JSON is the scene loader's to report
                std::cout << "[ note ] " << entry.path().string()
                          << " is not valid JSON; its keys are not checked\n";
                continue;
            }
            std::vector<std::string> used;
            CollectKeys(doc, used);
            for (const std::string& key : used) EXPECT_TRUE(keys.count(key)) << entry.path() << ": " << key;
        }
    }
}

}  // namespace
