// The item records: defaults, the kinds, the catalogue's lookups, the lock rules, and the errors
// that broken item files give.

#include "engine/core/ContentError.h"
#include "game/data/GameData.h"
#include "game/data/MinigunData.h"
#include "game/data/RocketLauncherData.h"
#include "game/data/SniperData.h"
#include "game/data/TableManager.h"
#include "game/data/TovelFunc.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Most fields are left out on purpose, so a record mixes file values with defaults. "Twin" is also
// the name of a skin below, which sets up the check of which kind wins.
const char* const kWeapons = R"({ "items": [
  { "name": "Halvern", "kind": "SniperData", "rateOfFire": 120 },
  { "name": "Twin", "kind": "RifleData", "damage": 11 },
  { "name": "Gun", "kind": "MinigunData" },
  { "name": "Boom", "kind": "RocketLauncherData", "damageRadius": 6.5 } ] })";
const char* const kSkins = R"({ "items": [
  { "name": "FBI White", "kind": "SkinData" },
  { "name": "Twin", "kind": "SkinData", "skinColor": [0.5, 0.25, 1] } ] })";
const char* const kDances =
    R"({ "items": [ { "name": "Applause", "kind": "DanceData", "danceAnimationName": "Applause" } ] })";
// The lists decide where an item can be found: "Gun" is a valid weapon record but stands only in
// the stage list, so the ordinary weapon lookup must not return it.
const char* const kLists = R"({ "skinDatas": ["FBI White", "Twin"], "danceDatas": ["Applause"],
  "weaponDatas": ["Halvern", "Twin"], "stageWeaponDatas": ["Gun", "Boom"],
  "portraitList": ["p0", "p1", "p2", "p3", "p4", "p5", "p6", "p7", "p8"] })";

// An item file may leave fields out, and those keep the values checked here. Changing a default
// therefore changes each item that relies on it, without an edit to its record.
TEST(CatalogueTest, NewWeaponHasItsDefaults) {
    const WeaponData w;
    EXPECT_EQ(w.itemName, "UNKNOWN");
    EXPECT_EQ(w.tier, 1);
    EXPECT_EQ(w.price, 0);
    EXPECT_FLOAT_EQ(w.targetScale, 1.0f);
    EXPECT_FLOAT_EQ(w.shotInDelay, 1.0f);
    EXPECT_FLOAT_EQ(w.shotOutDelay, 1.0f);
    EXPECT_FLOAT_EQ(w.shotOutTolerance, 0.1f);
    EXPECT_FLOAT_EQ(w.shotColdDealy, 2.0f);
    EXPECT_FLOAT_EQ(w.reloadDelay, 3.0f);
    EXPECT_FLOAT_EQ(w.bulletRedius, 0.0f);
    EXPECT_EQ(w.bulletPerMagazine, 5);
    EXPECT_EQ(w.damage, 10);
    EXPECT_FALSE(w.isBoltAction);
    EXPECT_FLOAT_EQ(w.boltAngle, 12.0f);
    EXPECT_EQ(w.boltDelay, engine::Vector3(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(w.rateOfFire, 60);
    EXPECT_EQ(w.scopeIndex, 0);
    EXPECT_FLOAT_EQ(w.scopeScale, 1.0f);
    ASSERT_EQ(w.zoomFovList.size(), 1u);
    EXPECT_EQ(w.zoomFovList[0], engine::Vector2(20.0f, 1.0f));
    EXPECT_FLOAT_EQ(w.zoomingDuration, 0.3f);
    EXPECT_EQ(w.yawDirection, engine::Vector2(-50.0f, 50.0f));
    EXPECT_EQ(w.yawRange, engine::Vector2(-2.0f, 2.0f));
    EXPECT_EQ(w.pitchRange, engine::Vector2(4.0f, 6.0f));
    EXPECT_EQ(w.timeRange, engine::Vector2(0.07f, 0.09f));
    EXPECT_EQ(w.returnSpeed, engine::Vector2(4.0f, 6.0f));
    EXPECT_EQ(w.scopeRecoil, engine::Vector3(1.25f, 0.05f, 0.3f));
    EXPECT_FLOAT_EQ(w.hitPositionReactionRadius, 3.0f);
    // Seconds between shots, worked out as 60 divided by the rate: 60 / 60 = 1.
    EXPECT_FLOAT_EQ(w.ShotDelay(), 1.0f);
    EXPECT_EQ(MinigunData().positionFPS, engine::Vector3(0.0f, -0.4f, -0.5f));
    EXPECT_FLOAT_EQ(RocketLauncherData().damageRadius, 4.0f);
}

TEST(CatalogueTest, LookupsByAssetName) {
    const GameData data = GameData::FromJson(kWeapons, kSkins, kDances, kLists);
    ASSERT_NE(data.GetWeapon("Halvern"), nullptr);
    EXPECT_EQ(data.GetWeapon("Halvern")->Kind(), "SniperData");
    EXPECT_FLOAT_EQ(data.GetWeapon("Halvern")->ShotDelay(), 0.5f);  // 120 shots a minute
    EXPECT_EQ(data.GetWeapon("Gun"), nullptr);                      // only a stage weapon
    ASSERT_NE(data.GetStageWeapon("Gun"), nullptr);
    EXPECT_EQ(data.GetStageWeapon("Gun")->Kind(), "MinigunData");
    // The lookup returns the base type, so the cast also proves that the record was built as a
    // rocket launcher; the blast radius exists only there.
    auto* boom = dynamic_cast<RocketLauncherData*>(data.GetStageWeapon("Boom"));
    ASSERT_NE(boom, nullptr);
    EXPECT_FLOAT_EQ(boom->damageRadius, 6.5f);
    EXPECT_EQ(data.GetDance("Applause")->DanceAnimationName(), "Applause");
    // The file gives three numbers, and the missing fourth, the opacity, becomes 1.
    EXPECT_EQ(data.GetSkin("Twin")->SkinColor(), engine::Color(0.5f, 0.25f, 1.0f, 1.0f));
    // A weapon wins over a skin of the same name.
    EXPECT_EQ(data.GetItem("Twin"), data.GetWeapon("Twin"));
    EXPECT_EQ(data.GetItem("Applause"), data.GetDance("Applause"));
    EXPECT_EQ(data.GetItem("FBI White"), data.GetSkin("FBI White"));
    EXPECT_EQ(data.GetItem("Nothing"), nullptr);
    ASSERT_EQ(data.GetSkinList().size(), 2u);
    EXPECT_EQ(data.GetSkinList()[1]->name(), "Twin");
    EXPECT_EQ(data.GetWeaponList().size(), 2u);
    EXPECT_EQ(data.GetDanceList().size(), 1u);
    EXPECT_EQ(data.GetPortrait(GameData::kEnemyTypeNone), "");
    EXPECT_EQ(data.GetPortrait(0), "p0");
    // Nine portraits give the indexes 0 to 8, so this is the last valid one. The next check asks
    // for 9, one past the end, which has to be handled and not read.
    EXPECT_EQ(data.GetPortrait(8), "p8");
    EXPECT_EQ(data.GetPortrait(9), "");
}

// One broken input with the text its error must contain. The name becomes part of the test's name,
// so it must be unique and made of letters, digits or underscores.
struct BrokenCase {
    const char* name;
    std::string weapons;
    std::string lists;
    const char* message;  // a fragment of the ContentError
};

class BrokenCatalogueTest : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenCatalogueTest, ErrorNamesFileItemAndField) {
    const BrokenCase& c = GetParam();
    // Caught by hand because the wording matters and not just the type. If nothing is thrown, FAIL
    // ends the test; an exception of another type is not caught here and GoogleTest reports it as
    // a failure.
    try {
        GameData::FromJson(c.weapons, kSkins, kDances, c.lists);
        FAIL() << "no error";
    } catch (const engine::ContentError& e) {
        // Only a fragment is searched for, so the rest of the wording may change freely. The full
        // message is printed when the fragment is absent.
        EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
}

// The extra fields are pasted in straight after the kind, so a non-empty argument must begin with
// a comma. Called with no fields, it gives a record that loads without error.
std::string OneWeapon(const std::string& fields) {
    return R"({ "items": [ { "name": "Halvern", "kind": "SniperData")" + fields + " } ] }";
}
// These lists match the one weapon made above and are valid themselves, so an error in a case that
// uses them comes from the weapons text.
const std::string kHalvernLists = R"({ "skinDatas": [], "danceDatas": [], "weaponDatas": ["Halvern"],
  "stageWeaponDatas": [], "portraitList": [] })";

// Some fragments hold exact positions. With 256 levels allowed, the bracket at column 257 is the
// first one too deep. In the overflow case OneWeapon writes 54 characters and the field's name and
// spacing 12 more, so the number starts at column 67; changing the text in OneWeapon moves it.
// 1e400 is beyond the largest double, about 1.8e308. The last case holds a value of 1048576
// characters, and its fragment ends in an ellipsis because the message must shorten it.
INSTANTIATE_TEST_SUITE_P(
    Files, BrokenCatalogueTest,
    ::testing::Values(
        BrokenCase{"NotJson", "{ items: ", kHalvernLists, "items/weapons.json"},
        BrokenCase{"UnknownField", OneWeapon(R"(, "dammage": 3)"), kHalvernLists, "Halvern.dammage"},
        BrokenCase{"WrongType", OneWeapon(R"(, "damage": "lots")"), kHalvernLists, "Halvern.damage"},
        BrokenCase{"ZeroRate", OneWeapon(R"(, "rateOfFire": 0)"), kHalvernLists, "more than 0"},
        BrokenCase{"NoZoomStep", OneWeapon(R"(, "zoomFovList": [])"), kHalvernLists,
                   "at least one zoom step"},
        BrokenCase{"ZeroFieldOfView", OneWeapon(R"(, "zoomFovList": [[30, 1], [0, 0.5]])"), kHalvernLists,
                   "Halvern.zoomFovList: step 1: the field of view must be between 0 and 180"},
        BrokenCase{"NegativeRecoilScale", OneWeapon(R"(, "zoomFovList": [[30, -1]])"), kHalvernLists,
                   "step 0: the recoil scale must be 0 or more"},
        BrokenCase{"NegativeScope", OneWeapon(R"(, "scopeIndex": -1)"), kHalvernLists, "Halvern.scopeIndex"},
        BrokenCase{"EmptyMagazine", OneWeapon(R"(, "bulletPerMagazine": 0)"), kHalvernLists,
                   "Halvern.bulletPerMagazine: must hold at least one round"},
        BrokenCase{"ShortVector", OneWeapon(R"(, "boltDelay": [1, 2])"), kHalvernLists, "Halvern.boltDelay"},
        BrokenCase{"UnknownKind", R"({ "items": [ { "name": "Halvern", "kind": "Laser" } ] })", kHalvernLists,
                   "Laser"},
        BrokenCase{"SkinInWeapons", R"({ "items": [ { "name": "Halvern", "kind": "SkinData" } ] })",
                   kHalvernLists, "does not belong here"},
        BrokenCase{
            "NameTwice",
            R"({ "items": [ { "name": "Halvern", "kind": "SniperData" }, { "name": "Halvern", "kind": "RifleData" } ] })",
            kHalvernLists, "used twice"},
        BrokenCase{"ListNamesNothing", OneWeapon(""),
                   R"({ "skinDatas": [], "danceDatas": [], "weaponDatas": ["AK"], "stageWeaponDatas": [],
                        "portraitList": [] })",
                   "no item named \"AK\""},
        BrokenCase{"ListMissing", OneWeapon(""), R"({ "skinDatas": [] })", "must be a list"},
        BrokenCase{"NestedTwentyThousandDeep", std::string(20000, '[') + std::string(20000, ']'),
                   kHalvernLists, "items/weapons.json: line 1, column 257: nested deeper than 256 levels"},
        BrokenCase{"NumberOverflow", OneWeapon(R"(, "damage": 1e400)"), kHalvernLists,
                   "items/weapons.json: line 1, column 67: number \"1e400\" is out of range"},
        BrokenCase{"HugeWrongTypedValue", OneWeapon(R"(, "damage": ")" + std::string(1 << 20, 'x') + "\""),
                   kHalvernLists, "xxxx…"}),
    [](const auto& p) { return std::string(p.param.name); });

// --- locks ----------------------------------------------------------------------------------

TableManager::Table Unlocks() {
    return TableManager::BuildTable(TovelFunc::CSVRead("Key,Name,Type\n1,First,Weapon\n2,Second,Skin\n"
                                                       "3,Third,Dance\n4,Later,Weapon\n"),
                                    "unlocks");
}

// Builds a bare item with just the two things the lock rules look at here: its name, which is
// matched against the table's rows, and whether it has an unlock picture.
ItemData Item(const std::string& name, bool withUnlockPicture) {
    ItemData item;
    item.setName(name);
    if (withUnlockPicture) item.unlock = "unlock/" + name;
    return item;
}

TEST(CatalogueLockTest, LockFollowsTheRowsReached) {
    const TableManager::Table table = Unlocks();
    struct Case {
        const char* item;
        bool picture;
        int currentKey;
        bool locked;
    };
    // An item is locked when it has a picture and its row's key is not below the current key. At
    // key 3, "Second" with key 2 is open and "Third" with key 3 is still locked; "First" changes
    // from locked at 1 to open at 2. An item without a picture, or without a row, is not locked at
    // all.
    for (const Case& c :
         {Case{"Second", true, 3, false}, Case{"Third", true, 3, true}, Case{"Later", true, 3, true},
          Case{"Later", false, 3, false}, Case{"Nowhere", true, 3, false}, Case{"First", true, 1, true},
          Case{"First", true, 2, false}})
        EXPECT_EQ(Item(c.item, c.picture).Islock(table, c.currentKey), c.locked)
            << c.item << " at " << c.currentKey;
}

TEST(CatalogueLockTest, AdLockNeedsAReachedRowWaitingForItsClaim) {
    const TableManager::Table table = Unlocks();
    tovelKit::UnlockItemSaveDatas progress;
    progress.currentKey = 3;
    // Key 2, the row of "Second", waits for its claim. Both conditions are needed: "First" is
    // below the current key but not in this list, and "Third" has not been reached.
    progress.unlockSaveKey = std::vector<int>{2};
    EXPECT_TRUE(Item("Second", true).IsADlock(table, progress));
    EXPECT_FALSE(Item("First", true).IsADlock(table, progress));  // reached, not waiting
    EXPECT_FALSE(Item("Third", true).IsADlock(table, progress));  // still locked
    EXPECT_FALSE(Item("Nowhere", true).IsADlock(table, progress));
    // This removes the list altogether instead of emptying it, as in progress that holds no list,
    // and it must count as nothing waiting.
    progress.unlockSaveKey.reset();
    EXPECT_FALSE(Item("Second", true).IsADlock(table, progress));
}

TEST(CatalogueLockTest, UnlockKeyIsTheSmallestRowNamingTheItem) {
    // "Twice" has the keys 2 and 3, and the rows are out of order so that the result cannot depend
    // on sorted input. The second argument is an upper limit that is not itself included: below 4
    // the smallest match is 2, while below 2 only the row of "Other" remains, so "Twice" gives -1.
    const TableManager::Table table =
        TableManager::BuildTable(TovelFunc::CSVRead("Key,Name\n2,Twice\n1,Other\n3,Twice\n"), "unlocks");
    const ItemData twice = Item("Twice", true);
    EXPECT_EQ(twice.GetUnlockTableKey(table, 4), 2);
    EXPECT_EQ(twice.GetUnlockTableKey(table, 2), -1);  // only keys below 2
    EXPECT_EQ(Item("Other", true).GetUnlockTableKey(table, 4), 1);
    EXPECT_EQ(Item("None", true).GetUnlockTableKey(table, 4), -1);
}

}  // namespace
