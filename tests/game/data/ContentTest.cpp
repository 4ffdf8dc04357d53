// The shipped tables, texts and catalogue agree with each other and hold the names the code
// looks for. Stage rows naming a scene that is not built yet are reported, not failed.

#include "engine/core/ContentError.h"
#include "engine/core/Resources.h"
#include "game/data/ContentCheck.h"
#include "game/data/GameData.h"
#include "game/data/LocalisationSystem.h"
#include "game/data/RemoteConfig.h"
#include "game/data/TableManager.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Checks the shipped content under SNIPER_ASSETS_DIR against itself and against the names written
// in the sources. The fixture points the global engine::Resources root at that folder for the
// whole suite. Its tests then load the catalogue, stage and unlock tables and localisation
// records, and look names from one up in another. Later tests feed ContentCheck::Catalogue small
// catalogues with one fault each and compare the file, place and wording of the ContentError it
// throws. The last test builds its own asset folder, so it swaps the root itself and puts it back.
const std::vector<std::string> kStageTables{"StageTable", "StageTableB"};
// The order matters: the localisation header is compared with this list cell by cell, and cell c
// of a record is reported under the language at c - 1.
const std::vector<std::string> kLanguages{"English", "Korean",     "Japanese", "ChineseSimplified",
                                          "Spanish", "Portuguese", "Russian",  "Arabic"};

// Holds the shipped asset root in place while its tests run. The root is global state, so the old
// value is kept and restored for suites that run later in the same process.
class ContentTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite. The old root has to be copied before setRoot
    // replaces it.
    static void SetUpTestSuite() {
        previousRoot = new fs::path(engine::Resources::root());
        engine::Resources::setRoot(SNIPER_ASSETS_DIR);
    }
    static void TearDownTestSuite() {
        engine::Resources::setRoot(*previousRoot);
        delete previousRoot;
    }
    // Gives the raw CSV records, header first, so a test can see the column order and repeated
    // keys, which a set of keys would hide.
    static std::vector<std::vector<std::string>> LocalisationRecords() {
        return LocalisationSystem::ReadRecords(engine::Resources::ReadText("text/localisation", ".csv"));
    }
    // Collects the first cell of the records, starting at index 1 because record 0 is the header.
    // A key that occurs twice collapses into one entry here; LocalisationHasEveryLanguageAndKey
    // looks for duplicates itself.
    static std::set<std::string> LocalisationKeys() {
        std::set<std::string> keys;
        const auto records = LocalisationRecords();
        for (size_t i = 1; i < records.size(); ++i) keys.insert(records[i][0]);
        return keys;
    }
    inline static fs::path* previousRoot = nullptr;
};

// The three lookups are assertions because later tests and a new player's starting items lean on
// the same names.
TEST_F(ContentTest, CatalogueLoadsWithTheSaveDefaults) {
    const GameData data = GameData::Load();
    ASSERT_NE(data.GetSkin("FBI White"), nullptr);
    ASSERT_NE(data.GetWeapon("Halvern"), nullptr);
    ASSERT_NE(data.GetDance("Applause"), nullptr);
    EXPECT_EQ(data.portraitList.size(), 9u);
    // The views point at text reached through the catalogue's items, so the set must not outlive
    // data.
    std::set<std::string_view> kinds;
    for (const auto& w : data.weaponDatas) kinds.insert(w->Kind());
    for (const auto& w : data.stageWeaponDatas) kinds.insert(w->Kind());
    // Set equality works both ways: a kind with no weapon left fails, and so does a weapon of a
    // sixth kind. Ordinary and stage weapons count together.
    EXPECT_EQ(kinds, (std::set<std::string_view>{"SniperData", "RifleData", "PistolData", "MinigunData",
                                                 "RocketLauncherData"}));
    // The animation is found under the dance's own name, so the two strings must match exactly.
    // ContentCheck refuses a mismatch too, as the Robot case below shows.
    for (const auto& d : data.danceDatas) EXPECT_EQ(d->DanceAnimationName(), d->name());
    EXPECT_GE(data.skinDatas.size(), 4u);
    EXPECT_GE(data.danceDatas.size(), 4u);
}

// Names of the children of the root object "Stages" in a scene file.
std::set<std::string> StageNamesOf(const std::string& scene) {
    std::ifstream in(fs::path(SNIPER_ASSETS_DIR) / "scenes" / (scene + ".scene.json"));
    // The false argument turns parse exceptions off; bad input then yields a discarded value,
    // which the test below catches.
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
    // A set, so a scene named by many rows is noted once.
    std::set<std::string> notBuilt;
    for (const std::string& name : kStageTables) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(RemoteConfig::IsBuiltInStageTable(name));
        const TableManager::Table table = TableManager::ReadTable(name);
        // Fatal, because the row loop would pass without checking anything on an empty table.
        ASSERT_FALSE(table.Empty());
        for (const std::string& column : TableManager::StageColumns())
            EXPECT_NE(std::find(table.Columns().begin(), table.Columns().end(), column),
                      table.Columns().end())
                << column;
        // Rows are compared in the order the table yields them, so a gap, a repeat or a swap
        // fails. With keys 1, 3, 2 the second row is compared with "2" and fails.
        int expectedKey = 1;
        for (const auto& [key, row] : table.Rows()) {
            EXPECT_EQ(key, std::to_string(expectedKey++)) << "keys run 1..N in file order";
            for (const std::string& column : TableManager::StageColumns())
                EXPECT_TRUE(row.count(column)) << "row " << key << " lacks " << column;
            for (const char* column : {"StageWeapon", "BonusWeapon"}) {
                // A missing column was already reported just above, so it is read as an empty cell
                // here rather than throwing from at().
                const std::string cell = row.count(column) ? row.at(column) : "";
                // Both an empty cell and "0" stand for no weapon in that column, so there is
                // nothing to look up.
                if (cell.empty() || cell == "0") continue;
                EXPECT_NE(data.GetStageWeapon(cell), nullptr)
                    << "row " << key << " " << column << " " << cell;
            }
            const std::string scene = row.count("scene") ? row.at("scene") : "";
            EXPECT_FALSE(scene.empty()) << "row " << key;
            // An unbuilt scene has no children to compare with the Stage cell, so the row is noted
            // and left there. The checks above it have still run.
            if (!engine::Resources::Exists("scenes/" + scene, ".scene.json")) {
                notBuilt.insert(scene);
                continue;
            }
            // The file is parsed again for each row whose scene exists, so two rows sharing a
            // scene read it twice.
            const std::set<std::string> stages = StageNamesOf(scene);
            EXPECT_TRUE(stages.count(row.at("Stage")))
                << "row " << key << ": scene " << scene << " has no child \"" << row.at("Stage")
                << "\" of \"Stages\"";
        }
    }
    for (const std::string& scene : notBuilt)
        std::cout << "[ note ] scene \"" << scene << "\" is not built yet\n";
}

// Ties the unlock table to the catalogue: a name must exist, and must be found in the family its
// Type cell states.
TEST_F(ContentTest, UnlockRowsNameCatalogueItemsOfTheirType) {
    const GameData data = GameData::Load();
    const TableManager::Table table = TableManager::ReadTable("UnlockItemTable");
    ASSERT_FALSE(table.Empty());
    int expectedKey = 1;
    for (const auto& [key, row] : table.Rows()) {
        SCOPED_TRACE("row " + key);
        EXPECT_EQ(key, std::to_string(expectedKey++));
        // Fatal, because the at() calls that follow would throw on a row without the column.
        for (const std::string& column : TableManager::UnlockItemColumns())
            ASSERT_TRUE(row.count(column)) << column;
        const std::string& name = row.at("Name");
        const std::string& type = row.at("Type");
        // GetItem looks the name up without regard to family, so a skin listed as a Weapon passes
        // here and fails in the branch for its type below. The null check is fatal because item is
        // dereferenced further down.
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
            // Accepts plain decimal digits only: "150" passes, while "", "-5" and "1.5" fail.
            EXPECT_TRUE(!cell.empty() && cell.find_first_not_of("0123456789") == std::string::npos) << column;
        }
    }
    // The starting items must have no unlock row. The second argument is one more than the row
    // count, so a table of 20 rows is asked with 21, and -1 is still expected.
    for (const char* name : {"Halvern", "FBI White", "Applause"})
        EXPECT_EQ(data.GetItem(name)->GetUnlockTableKey(table, static_cast<int>(table.Count()) + 1), -1)
            << name << " is owned from the start";
}

TEST_F(ContentTest, LocalisationHasEveryLanguageAndKey) {
    const auto records = LocalisationRecords();
    ASSERT_GT(records.size(), 1u);
    // The first header cell heads the key column and is left out. The size assertion above makes
    // records[0] valid to read.
    EXPECT_EQ(std::vector<std::string>(records[0].begin() + 1, records[0].end()), kLanguages);
    std::set<std::string> seen;
    for (size_t i = 1; i < records.size(); ++i) {
        const auto& r = records[i];
        // insert reports false in second when the key is already there, which is how a repeated
        // row shows up.
        EXPECT_TRUE(seen.insert(r[0]).second) << "key " << r[0] << " twice";
        // Nine cells are needed, the key and eight languages. It is fatal because a longer record
        // would index past the end of kLanguages in the message below.
        ASSERT_EQ(r.size(), kLanguages.size() + 1) << r[0];
        // A cell of only spaces and tabs counts as untranslated. An empty cell at c = 2 is
        // reported as Korean, kLanguages[1].
        for (size_t c = 1; c < r.size(); ++c)
            EXPECT_NE(r[c].find_first_not_of(" \t"), std::string::npos)
                << "key " << r[0] << " has no text in " << kLanguages[c - 1];
    }
    const std::set<std::string> keys = LocalisationKeys();
    for (const char* key : {"s_gameinfo_level", "s_gameinfo_failed", "s_gameinfo_game_level", "UNKNOWN"})
        EXPECT_TRUE(keys.count(key)) << key;
    const GameData data = GameData::Load();
    // A generic lambda, so the same check serves the skin, dance and weapon lists although their
    // element types differ.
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
    // The source folders are expected beside the asset folder, under the same parent.
    const fs::path root = fs::path(SNIPER_ASSETS_DIR).parent_path();
    // The raw string needs its own delimiter, re, because the pattern contains a bracket followed
    // by a quote, which would end a plain one. The \s* also lets the literal stand on the line
    // after the bracket. Keys held in variables or built at run time do not match and are not
    // checked.
    const std::regex call(R"re(LocalisationSystem::Get\(\s*"([^"]+)")re");
    size_t found = 0;
    for (const char* folder : {"game", "app"}) {
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            const auto ext = entry.path().extension();
            if (ext != ".cpp" && ext != ".h") continue;
            std::ifstream in(entry.path());
            // The text is kept in a named variable because the regex iterators and their matches
            // point into it.
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            // found counts matches in both folders, repeats included. The final check uses it to
            // stop the test from passing when the pattern matches nothing.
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
            // A component with an empty or non-string key is passed over, so it counts as having
            // nothing to look up.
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
        // The directory iterator throws on a folder that does not exist, so an absent one is
        // skipped first.
        if (!fs::exists(dir)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(dir)) {
            // extension() returns only the last part, so both .scene.json and .prefab.json files
            // come through.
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

namespace {

// A catalogue of one item of each family: the given weapon, skin and dance entries.
GameData OneOfEach(const std::string& weapon, const std::string& skin, const std::string& dance) {
    return GameData::FromJson(R"({ "items": [ )" + weapon + " ] }", R"({ "items": [ )" + skin + " ] }",
                              R"({ "items": [ )" + dance + " ] }",
                              R"({ "skinDatas": ["S"], "danceDatas": ["Applause"], "weaponDatas": ["W"],
                                   "stageWeaponDatas": [], "portraitList": [] })");
}

// The three good entries fill the places a case is not testing, so the refusal can only come from
// the entry it breaks.
const std::string kGoodWeapon =
    R"({ "name": "W", "kind": "SniperData", "prefab": "weapons/halvern", "sound": "weapons/sound_halvern",
         "bulletProjectile": "weapons/tracer", "unlock": "unlock/corvane" })";
const std::string kGoodSkin =
    R"({ "name": "S", "kind": "SkinData", "materials": ["characters/player_Skin", "characters/skin_arctic_uniform"] })";
const std::string kGoodDance =
    R"({ "name": "Applause", "kind": "DanceData", "danceAnimationName": "Applause" })";

// File and place must match exactly, while words need only occur somewhere in the message. An
// exception of another type is not caught here and fails the test through gtest.
void ExpectRefused(const GameData& data, const std::string& file, const std::string& place,
                   const std::string& words) {
    try {
        ContentCheck::Catalogue(data);
        ADD_FAILURE() << "accepted; expected " << file << ": " << place;
    } catch (const engine::ContentError& e) {
        EXPECT_EQ(e.file(), file) << e.what();
        EXPECT_EQ(e.place(), place) << e.what();
        EXPECT_NE(std::string(e.what()).find(words), std::string::npos) << e.what();
    }
}

}  // namespace

TEST_F(ContentTest, ShippedItemsHaveTheirOwnModelsSoundsAndDances) {
    const GameData data = GameData::Load();
    EXPECT_NO_THROW(ContentCheck::Catalogue(data));
    std::set<std::string> models, sounds, kinds;
    // Pointers are listed because a braced list of the vectors themselves would copy them.
    for (const auto* list : {&data.weaponDatas, &data.stageWeaponDatas})
        for (const auto& w : *list) {
            models.insert(w->prefab);
            sounds.insert(w->sound);
            // Copied into a string, so this set does not depend on the items as the view set in
            // the first test does.
            kinds.insert(std::string(w->Kind()));
        }
    EXPECT_GE(models.size(), 10u) << "ten weapons, each with its own model";
    EXPECT_GE(sounds.size(), 10u);
    EXPECT_EQ(kinds.size(), 5u);
    EXPECT_GE(data.skinDatas.size(), 8u);
    // Materials are compared as ordered lists, so skins count as alike only with the same
    // materials in the same order. If two of eight skins matched, the set would hold seven and the
    // sizes would differ.
    std::set<std::vector<std::string>> looks;
    for (const auto& s : data.skinDatas) looks.insert(s->Materials());
    EXPECT_EQ(looks.size(), data.skinDatas.size()) << "two skins dress the avatar alike";
    // Six dances fill the dance tab's one page; a seventh would not be reachable.
    EXPECT_EQ(data.danceDatas.size(), 6u);
}

TEST_F(ContentTest, ItemWithAMissingTemplateIsRefusedNamingFileAndPath) {
    // The baseline has to pass first; otherwise a refusal below could come from the good entries
    // rather than from the fault.
    EXPECT_NO_THROW(ContentCheck::Catalogue(OneOfEach(kGoodWeapon, kGoodSkin, kGoodDance)));
    const std::string weapons = "items/weapons.json";
    struct Case {
        std::string weapon, skin, dance, file, place, words;
    };
    // Place is the item's name and the field, with a zero-based index for a list, so
    // "S/materials[1]" is the second material. When the path leads to an existing prefab with the
    // wrong contents, the error names that prefab's file and leaves the place empty.
    const std::vector<Case> cases{
        {R"({ "name": "W", "kind": "SniperData", "sound": "weapons/sound_halvern", "bulletProjectile": "weapons/tracer" })",
         kGoodSkin, kGoodDance, weapons, "W/prefab", "is empty"},
        {R"({ "name": "W", "kind": "SniperData", "prefab": "weapons/gone", "sound": "weapons/sound_halvern",
              "bulletProjectile": "weapons/tracer" })",
         kGoodSkin, kGoodDance, weapons, "W/prefab", "prefabs/weapons/gone.prefab.json"},
        {R"({ "name": "W", "kind": "SniperData", "prefab": "weapons/sound_halvern", "sound": "weapons/sound_halvern",
              "bulletProjectile": "weapons/tracer" })",
         kGoodSkin, kGoodDance, "prefabs/weapons/sound_halvern.prefab.json", "", "no renderer"},
        {R"({ "name": "W", "kind": "SniperData", "prefab": "weapons/halvern", "sound": "weapons/halvern",
              "bulletProjectile": "weapons/tracer" })",
         kGoodSkin, kGoodDance, "prefabs/weapons/halvern.prefab.json", "", "no audio source"},
        {R"({ "name": "W", "kind": "RocketLauncherData", "prefab": "weapons/thundrel", "sound": "weapons/sound_thundrel" })",
         kGoodSkin, kGoodDance, weapons, "W/bulletProjectile", "is empty"},
        {R"({ "name": "W", "kind": "MinigunData", "prefab": "weapons/whirlan", "sound": "weapons/sound_whirlan",
              "bulletProjectile": "weapons/minigun_beam" })",
         kGoodSkin, kGoodDance, weapons, "W/prefabFPS", "is empty"},
        {R"({ "name": "W", "kind": "PistolData", "prefab": "weapons/nimbet", "sound": "weapons/sound_nimbet",
              "unlock": "unlock/gone" })",
         kGoodSkin, kGoodDance, weapons, "W/unlock", "sprites/unlock/gone.svg"},
        // The player rig holds five scope overlays, 0 to 4.
        {R"({ "name": "W", "kind": "SniperData", "prefab": "weapons/halvern", "sound": "weapons/sound_halvern",
              "bulletProjectile": "weapons/tracer", "scopeIndex": 5 })",
         kGoodSkin, kGoodDance, weapons, "W/scopeIndex",
         "outside the 5 scope overlays of prefabs/player/player_rig"},
        {kGoodWeapon, R"({ "name": "S", "kind": "SkinData" })", kGoodDance, "items/skins.json", "S/materials",
         "is empty"},
        {kGoodWeapon,
         R"({ "name": "S", "kind": "SkinData", "materials": ["characters/player_Skin", "characters/gone"] })",
         kGoodDance, "items/skins.json", "S/materials[1]", "materials/characters/gone.material.json"},
        {kGoodWeapon, kGoodSkin,
         R"({ "name": "Applause", "kind": "DanceData", "danceAnimationName": "Robot" })", "items/dances.json",
         "Applause/danceAnimationName", "named after the dance"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place + " " + c.words);
        ExpectRefused(OneOfEach(c.weapon, c.skin, c.dance), c.file, c.place, c.words);
    }
    // A dance the avatar has no state for.
    const GameData moonwalk = GameData::FromJson(
        R"({ "items": [ )" + kGoodWeapon + " ] }", R"({ "items": [ )" + kGoodSkin + " ] }",
        R"({ "items": [ { "name": "Moonwalk", "kind": "DanceData", "danceAnimationName": "Moonwalk" } ] })",
        R"({ "skinDatas": ["S"], "danceDatas": ["Moonwalk"], "weaponDatas": ["W"], "stageWeaponDatas": [],
             "portraitList": [] })");
    ExpectRefused(moonwalk, "items/dances.json", "Moonwalk", "no animator state \"Moonwalk\"");
}

// A sound object whose audio source plays a clip that does not exist: the object's path names it.
TEST(ContentCheckTest, SoundObjectWithAMissingClipNamesTheSource) {
    // The process id keeps test processes running at the same time out of each other's folders.
    const fs::path root = fs::temp_directory_path() / ("content_check_" + std::to_string(::getpid()));
    fs::create_directories(root / "prefabs" / "w");
    fs::create_directories(root / "sounds");
    // The unnamed stream closes at the end of the statement, so the file is complete before
    // anything reads it. The renderer sits on a child object, which is enough for the model to
    // pass.
    std::ofstream(root / "prefabs/w/model.prefab.json")
        << R"({ "objects": [ { "id": 1, "name": "Gun", "components": [],
              "children": [ { "id": 2, "name": "Body", "components": [ { "type": "MeshRenderer", "mesh": "mesh:cube" } ] } ] } ] })";
    // The first source has its clip and the second does not, so the expected place shows that the
    // walk goes past the good one and names the object by its path from the root.
    std::ofstream(root / "prefabs/w/sound.prefab.json")
        << R"({ "objects": [ { "id": 1, "name": "Sounds", "components": [],
              "children": [ { "id": 2, "name": "soundFire", "components": [ { "type": "AudioSource", "clip": "clip:bang" } ] },
                            { "id": 3, "name": "soundReload", "components": [ { "type": "AudioSource", "clip": "clip:gone" } ] } ] } ] })";
    std::ofstream(root / "sounds/bang.sound.json") << R"({ "layers": [] })";
    const fs::path previous = engine::Resources::root();
    engine::Resources::setRoot(root);
    // The model path is bare and the sound path carries a "prefab:" prefix; the expected file name
    // shows the prefix is dropped.
    const GameData data = GameData::FromJson(
        R"({ "items": [ { "name": "W", "kind": "PistolData", "prefab": "w/model", "sound": "prefab:w/sound" } ] })",
        R"({ "items": [] })", R"({ "items": [] })",
        R"({ "skinDatas": [], "danceDatas": [], "weaponDatas": ["W"], "stageWeaponDatas": [], "portraitList": [] })");
    ExpectRefused(data, "prefabs/w/sound.prefab.json", "Sounds/soundReload", "sounds/gone.sound.json");
    // Reached even when the expectation fails, since ExpectRefused raises only non-fatal failures.
    // The root is restored before the folder it points at is deleted.
    engine::Resources::setRoot(previous);
    fs::remove_all(root);
}
