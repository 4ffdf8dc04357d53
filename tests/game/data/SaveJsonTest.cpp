// The save tool's JSON form of the five files.

#include "SaveTestSupport.h"

#include "game/data/SaveJson.h"
#include "game/data/SaveRecords.h"

#include <gtest/gtest.h>

namespace {

using Json = nlohmann::ordered_json;
using savetest::ScratchDir;
using tovelKit::SaveJson;

class SaveJsonTest : public ::testing::Test {
protected:
    ScratchDir dir;
    std::string file = dir.file("x.data");
};

TEST_F(SaveJsonTest, DumpListsTheMembersInFieldOrderWithNullsKept) {
    savetest::WriteBytes(file, savetest::FreshInventoryFile());
    auto fresh = SaveJson::DumpFile(file);
    ASSERT_TRUE(fresh.ok()) << fresh.error().message;
    EXPECT_EQ(fresh->dump(), R"({"class":"tovelKit.InventorySaveData","fields":{"selectSkin":"FBI White",)"
                             R"("selectWeapon":"Halvern","selectDance":"Applause","skins":["FBI White"],)"
                             R"("weapons":["Halvern"],"dances":["Applause"]}})");

    ASSERT_TRUE(TovelFunc::BinarySerialize(
                    tovelKit::InventorySaveData{std::nullopt, "", "D",
                                                std::vector<tovelKit::NullableString>{"a", std::nullopt},
                                                std::nullopt, std::vector<tovelKit::NullableString>{}},
                    file)
                    .ok());
    auto odd = SaveJson::DumpFile(file);
    ASSERT_TRUE(odd.ok()) << odd.error().message;
    EXPECT_EQ(odd->dump(),
              R"({"class":"tovelKit.InventorySaveData","fields":{"selectSkin":null,"selectWeapon":"",)"
              R"("selectDance":"D","skins":["a",null],"weapons":null,"dances":[]}})");

    ASSERT_TRUE(TovelFunc::BinarySerialize(
                    tovelKit::GameOptionDatas{true, false, true, "Korean", 0.1f, 3.0f, -2, 7}, file)
                    .ok());
    auto options = SaveJson::DumpFile(file);
    ASSERT_TRUE(options.ok()) << options.error().message;
    EXPECT_EQ(options->dump(),
              R"({"class":"tovelKit.GameOptionDatas","fields":{"isHaptic":true,"isBGM":false,)"
              R"("isSoundEffect":true,"language":"Korean","rotateSensi":0.1,"aimingSensi":3.0,)"
              R"("gold":-2,"headShotCount":7}})");
}

TEST_F(SaveJsonTest, WriteThenDumpGivesBackTheSameJsonForEveryRecord) {
    const char* const texts[] = {
        R"({"class":"tovelKit.GameOptionDatas","fields":{"isHaptic":false,"isBGM":true,)"
        R"("isSoundEffect":false,"language":null,"rotateSensi":-1.5,"aimingSensi":1e+20,)"
        R"("gold":2147483647,"headShotCount":-2147483648}})",
        R"({"class":"tovelKit.StageSaveDatas","fields":{"rankStage":0,"sceneStage":-3}})",
        R"({"class":"tovelKit.InventorySaveData","fields":{"selectSkin":"한국어","selectWeapon":null,)"
        R"("selectDance":"\"q\"","skins":[null,null,"x"],"weapons":[],"dances":null}})",
        R"({"class":"tovelKit.UnlockItemSaveDatas","fields":{"currentKey":3,"currentValue":12,)"
        R"("unlockSaveKey":[1,-1,5]}})",
        R"({"class":"tovelKit.UnlockItemSaveDatas","fields":{"currentKey":3,"currentValue":12,)"
        R"("unlockSaveKey":null}})",
        R"({"class":"tovelKit.SystemDailyDatas","fields":{"lastDayNotice":1,"lastDayEvent":2,)"
        R"("lastDayStore":3}})",
    };
    for (const char* text : texts) {
        const Json in = Json::parse(text);
        auto written = SaveJson::WriteFile(in, file);
        ASSERT_TRUE(written.ok()) << written.error().message;
        auto out = SaveJson::DumpFile(file);
        ASSERT_TRUE(out.ok()) << out.error().message;
        EXPECT_EQ(out->dump(), in.dump());
    }
}

TEST_F(SaveJsonTest, WriteRefusesAnyJsonThatIsNotExactlyARecordAndWritesNothing) {
    struct Case {
        const char* json;
        const char* message;
    };
    const Case cases[] = {
        {R"([1])", "is array, not an object"},
        {R"({"class":"tovelKit.StageSaveDatas"})", "fields must be an object"},
        {R"({"fields":{}})", "class must be a string"},
        {R"({"class":"tovelKit.Other","fields":{}})",
         "class \"tovelKit.Other\" is none of tovelKit.GameOptionDatas"},
        {R"({"class":"tovelKit.StageSaveDatas","fields":{"rankStage":1}})", "fields.sceneStage is missing"},
        {R"({"class":"tovelKit.StageSaveDatas","fields":{"rankStage":1,"sceneStage":1,"extra":0}})",
         "fields.extra is not a member of tovelKit.StageSaveDatas"},
        {R"({"class":"tovelKit.StageSaveDatas","fields":{"rankStage":1,"sceneStage":1},"more":1})",
         "\"more\" is not a key of a save"},
        {R"({"class":"tovelKit.StageSaveDatas","fields":{"rankStage":1.5,"sceneStage":1}})",
         "fields.rankStage is number, not an integer"},
        {R"({"class":"tovelKit.StageSaveDatas","fields":{"rankStage":2147483648,"sceneStage":1}})",
         "fields.rankStage does not fit 32 bits"},
        {R"({"class":"tovelKit.StageSaveDatas","fields":{"rankStage":-2147483649,"sceneStage":1}})",
         "fields.rankStage does not fit 32 bits"},
        {R"({"class":"tovelKit.SystemDailyDatas","fields":{"lastDayNotice":"1","lastDayEvent":2,"lastDayStore":3}})",
         "fields.lastDayNotice is string, not an integer"},
        {R"({"class":"tovelKit.GameOptionDatas","fields":{"isHaptic":1,"isBGM":true,"isSoundEffect":true,)"
         R"("language":"x","rotateSensi":1,"aimingSensi":1,"gold":0,"headShotCount":0}})",
         "fields.isHaptic is number, not a boolean"},
        {R"({"class":"tovelKit.GameOptionDatas","fields":{"isHaptic":true,"isBGM":true,"isSoundEffect":true,)"
         R"("language":"x","rotateSensi":1e300,"aimingSensi":1,"gold":0,"headShotCount":0}})",
         "fields.rotateSensi is beyond the range of a 32-bit float"},
        {R"({"class":"tovelKit.InventorySaveData","fields":{"selectSkin":1,"selectWeapon":null,)"
         R"("selectDance":null,"skins":null,"weapons":null,"dances":null}})",
         "fields.selectSkin is number, not a string or null"},
        {R"({"class":"tovelKit.InventorySaveData","fields":{"selectSkin":null,"selectWeapon":null,)"
         R"("selectDance":null,"skins":["a",2],"weapons":null,"dances":null}})",
         "fields.skins [1] is number, not a string or null"},
        {R"({"class":"tovelKit.UnlockItemSaveDatas","fields":{"currentKey":1,"currentValue":1,)"
         R"("unlockSaveKey":{"a":1}}})",
         "fields.unlockSaveKey is object, not an array or null"},
        {R"({"class":"tovelKit.UnlockItemSaveDatas","fields":{"currentKey":1,"currentValue":1,)"
         R"("unlockSaveKey":[1,null]}})",
         "fields.unlockSaveKey [1] is null, not an integer"},
    };
    for (const Case& c : cases) {
        auto written = SaveJson::WriteFile(Json::parse(c.json), file);
        ASSERT_FALSE(written.ok()) << c.json;
        EXPECT_NE(written.error().message.find(c.message), std::string::npos) << c.json << "\n"
                                                                              << written.error().message;
        EXPECT_FALSE(std::filesystem::exists(file)) << c.json;
    }
}

TEST_F(SaveJsonTest, DumpRefusesFilesThatAreNoSaveRecord) {
    savetest::WriteBytes(file, savetest::Bytes(40, 0x11));
    auto garbage = SaveJson::DumpFile(file);
    ASSERT_FALSE(garbage.ok());
    EXPECT_NE(garbage.error().message.find(file + ": offset 0"), std::string::npos)
        << garbage.error().message;

    auto graph = engine::nrbf::Graph::Create();
    auto info = std::make_shared<engine::nrbf::ClassInfo>();
    info->name = "tovelKit.Unknown";
    info->libraryName = "x";
    savetest::WriteBytes(file, engine::nrbf::Write(graph->makeClass(info)).value());
    auto unknown = SaveJson::DumpFile(file);
    ASSERT_FALSE(unknown.ok());
    EXPECT_NE(unknown.error().message.find("the root class tovelKit.Unknown is none of"), std::string::npos)
        << unknown.error().message;

    ASSERT_TRUE(
        TovelFunc::BinarySerialize(tovelKit::GameOptionDatas{false, false, false, "", NAN, 0, 0, 0}, file)
            .ok());
    auto nan = SaveJson::DumpFile(file);
    ASSERT_FALSE(nan.ok());
    EXPECT_NE(nan.error().message.find("rotateSensi is nan, which JSON cannot hold"), std::string::npos)
        << nan.error().message;
}

}  // namespace
