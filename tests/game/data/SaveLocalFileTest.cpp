// LocalFile: first launch, loading once, inventory repair, the own/select/add operations, saves
// after a file vanished, and unreadable files.

#include "SaveTestSupport.h"

#include "game/data/SaveRecords.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <regex>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using engine::LogCapture;
using engine::LogLevel;
using savetest::Bytes;
using savetest::LocalFileTest;
using savetest::ReadBytes;
using savetest::WriteBytes;
using namespace tovelKit;

using Names = std::vector<NullableString>;

template <class T>
T ReadRecord(const std::string& file) {
    auto read = TovelFunc::BinaryDeserialize<T>(file);
    EXPECT_TRUE(read.ok()) << read.error().message;
    return read.ok() ? *read : T{};
}

// Files in the data folder other than the five.
std::vector<std::string> AsideFiles(const std::filesystem::path& folder) {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        if (name.find(".unreadable-") != std::string::npos) out.push_back(name);
    }
    return out;
}

TEST_F(LocalFileTest, FirstLaunchWritesTheFourMainFilesWithTheirDefaults) {
    local().Initialized();

    EXPECT_EQ(ReadBytes(path("/StageSaveDatas.data")), savetest::FreshStageFile());
    EXPECT_EQ(ReadBytes(path("/GameOptionSettings.data")), savetest::FreshOptionsFile("English"));
    EXPECT_EQ(ReadBytes(path("/InventorySaveDatas.data")), savetest::FreshInventoryFile());
    EXPECT_EQ(ReadBytes(path("/UnlockItemSaveDatas.data")), savetest::FreshUnlockFile());
    EXPECT_FALSE(std::filesystem::exists(path("/SystemDailySettings.data")))
        << "the day stamps are only written once loaded";

    EXPECT_TRUE(local().IsGameOptionLoaded && local().IsStageSaveDataLoaded &&
                local().IsInventorySaveDataLoaded && local().IsUnlockItemSaveDataLoaded);
    EXPECT_EQ(local().GameOptionData, (GameOptionDatas{true, true, true, "English", 3, 3, 0, 0}));
    EXPECT_EQ(local().StageSaveData, (StageSaveDatas{1, 1}));
    EXPECT_EQ(local().UnlockItemSaveData, (UnlockItemSaveDatas{1, 0, std::vector<std::int32_t>{}}));
    EXPECT_EQ(local().inventorySaveData,
              (InventorySaveData{"FBI White", "Halvern", "Applause", Names{"FBI White"}, Names{"Halvern"},
                                 Names{"Applause"}}));
    EXPECT_EQ(local().currentStageCount, 0);
    EXPECT_FALSE(local().newItem);
}

TEST_F(LocalFileTest, TheFirstLanguageIsKoreanOnlyOnAKoreanDevice) {
    const std::map<std::string, std::string> cases{
        {"Korean", "Korean"}, {"English", "English"}, {"Japanese", "English"}, {"Unknown", "English"}};
    for (const auto& [system, stored] : cases) {
        std::filesystem::remove(path("/GameOptionSettings.data"));
        LocalFile::ResetForTests();
        engine::World::instance().reset();
        engine::SystemLanguage::setOverride(system);
        local().GameOptionLoad();
        EXPECT_EQ(ReadRecord<GameOptionDatas>(path("/GameOptionSettings.data")).language, stored)
            << "system language " << system;
    }
}

TEST_F(LocalFileTest, SystemLanguageNamesTheLocaleLanguage) {
    using engine::SystemLanguage;
    EXPECT_EQ(SystemLanguage::NameOf("ko_KR.UTF-8"), "Korean");
    EXPECT_EQ(SystemLanguage::NameOf("KO"), "Korean");
    EXPECT_EQ(SystemLanguage::NameOf("en_US@euro"), "English");
    EXPECT_EQ(SystemLanguage::NameOf("C.UTF-8"), "Unknown");
    EXPECT_EQ(SystemLanguage::NameOf(""), "Unknown");
    EXPECT_EQ(SystemLanguage::NameOf("kok_IN"), "Unknown") << "Konkani is not Korean";
}

TEST_F(LocalFileTest, AnExistingFileIsTakenWholeReadOncePerRunAndNotRewritten) {
    const GameOptionDatas stored{false, false, true, "Deutsch", 1.5f, 7.25f, 1234, -3};
    ASSERT_TRUE(TovelFunc::BinarySerialize(stored, path("/GameOptionSettings.data")).ok());
    const Bytes before = ReadBytes(path("/GameOptionSettings.data"));

    local().Initialized();
    EXPECT_EQ(local().GameOptionData, stored) << "no reset, no language choice for a stored file";
    EXPECT_EQ(ReadBytes(path("/GameOptionSettings.data")), before);

    // A later load (controls, localisation) finds it loaded and reads nothing.
    ASSERT_TRUE(TovelFunc::BinarySerialize(GameOptionDatas{}, path("/GameOptionSettings.data")).ok());
    local().GameOptionLoad();
    local().Initialized();
    EXPECT_EQ(local().GameOptionData, stored);
}

TEST_F(LocalFileTest, LoadingTheOptionsSetsTheMixerLevelsFromTheSwitches) {
    std::vector<std::pair<std::string, float>> levels;
    TovelFunc::SetAudioMixer([&](std::string_view name, float value) {
        levels.emplace_back(std::string(name), value);
        return true;
    });
    ASSERT_TRUE(TovelFunc::BinarySerialize(GameOptionDatas{true, true, false, "English", 3, 3, 0, 0},
                                           path("/GameOptionSettings.data"))
                    .ok());
    local().GameOptionLoad();
    EXPECT_EQ(levels, (std::vector<std::pair<std::string, float>>{{"SFX", -80.0f}, {"BGM", 0.0f}}));
}

TEST_F(LocalFileTest, InventoryLoadRepairsListsAndSelectionsWithoutSaving) {
    struct Case {
        const char* what;
        InventorySaveData stored;
        InventorySaveData loaded;
    };
    const Case cases[] = {
        {"a skin list without the default skin and no weapon selected",
         {"Ghost", std::nullopt, "Applause", Names{"Ghost"}, Names{"Halvern", "Vessaro"}, Names{"Applause"}},
         {"Ghost", "Halvern", "Applause", Names{"Ghost", "FBI White"}, Names{"Halvern", "Vessaro"},
          Names{"Applause"}}},
        {"a weapon owned twice",
         {"FBI White", "Halvern", "Applause", Names{"FBI White"},
          Names{"Halvern", "Vessaro", "Halvern", "Vessaro"}, Names{"Applause", "Applause"}},
         {"FBI White", "Halvern", "Applause", Names{"FBI White"}, Names{"Halvern", "Vessaro"},
          Names{"Applause"}}},
        {"no lists and no selections",
         {},
         {"FBI White", "Halvern", "Applause", Names{"FBI White"}, Names{"Halvern"}, Names{"Applause"}}},
        {"empty selections are kept, default items owned at the end",
         {"", "", "", Names{"Ghost"}, Names{}, Names{"Salsa"}},
         {"", "", "", Names{"Ghost", "FBI White"}, Names{"Halvern"}, Names{"Salsa", "Applause"}}},
    };
    for (const Case& c : cases) {
        LocalFile::ResetForTests();
        engine::World::instance().reset();
        ASSERT_TRUE(TovelFunc::BinarySerialize(c.stored, path("/InventorySaveDatas.data")).ok());
        const Bytes before = ReadBytes(path("/InventorySaveDatas.data"));
        local().InventorySaveDataLoad();
        EXPECT_EQ(local().inventorySaveData, c.loaded) << c.what;
        EXPECT_EQ(ReadBytes(path("/InventorySaveDatas.data")), before) << c.what << ": not saved";
    }
}

TEST_F(LocalFileTest, ASaveNamingRenamedWeaponsLoadsThemUnderTheirNewNames) {
    struct Case {
        const char* what;
        InventorySaveData stored;
        InventorySaveData loaded;
    };
    const Case cases[] = {
        {"old names owned and one equipped",
         {"FBI White", "Glock 17", "Applause", Names{"FBI White"}, Names{"SVD", "M24", "Glock 17"},
          Names{"Applause"}},
         {"FBI White", "Nimbet", "Applause", Names{"FBI White"}, Names{"Halvern", "Corvane", "Nimbet"},
          Names{"Applause"}}},
        {"an old name beside its new one, unknown names untouched",
         {"FBI White", "M24", "Applause", Names{"FBI White"},
          Names{"Corvane", "M24", "Laser", "Desert Eagle"}, Names{"Applause"}},
         {"FBI White", "Corvane", "Applause", Names{"FBI White"},
          Names{"Corvane", "Laser", "Ombrel", "Halvern"}, Names{"Applause"}}},
    };
    for (const Case& c : cases) {
        LocalFile::ResetForTests();
        engine::World::instance().reset();
        ASSERT_TRUE(TovelFunc::BinarySerialize(c.stored, path("/InventorySaveDatas.data")).ok());
        local().InventorySaveDataLoad();
        EXPECT_EQ(local().inventorySaveData, c.loaded) << c.what;
        EXPECT_TRUE(local().HaveWeapon(*c.loaded.selectWeapon) && local().UseWeapon(*c.loaded.selectWeapon))
            << c.what;
        local().InventorySaveDataSave();
        EXPECT_EQ(ReadRecord<InventorySaveData>(path("/InventorySaveDatas.data")), c.loaded)
            << c.what << ": the new names are what is written back";
    }
    EXPECT_TRUE(local().HaveWeapon("Ombrel"));
    EXPECT_FALSE(local().HaveWeapon("Desert Eagle"));
}

TEST_F(LocalFileTest, AMissingUnlockListLoadsAsAnEmptyOne) {
    ASSERT_TRUE(TovelFunc::BinarySerialize(UnlockItemSaveDatas{4, 17, std::nullopt},
                                           path("/UnlockItemSaveDatas.data"))
                    .ok());
    local().UnlockItemSaveDataLoad();
    EXPECT_EQ(local().UnlockItemSaveData, (UnlockItemSaveDatas{4, 17, std::vector<std::int32_t>{}}));
}

TEST_F(LocalFileTest, OwnSelectAndAdd) {
    local().Initialized();
    const Bytes saved = ReadBytes(path("/InventorySaveDatas.data"));
    LocalFile& f = local();

    f.AddWeapon("Halvern");
    EXPECT_EQ(f.inventorySaveData.weapons, Names{"Halvern"}) << "an owned weapon is not added twice";
    f.AddWeapon("Vessaro");
    f.AddSkin("Ghost");
    f.AddDance("Salsa");
    EXPECT_EQ(f.inventorySaveData.weapons, (Names{"Halvern", "Vessaro"}));
    EXPECT_EQ(ReadBytes(path("/InventorySaveDatas.data")), saved) << "adding never saves";

    for (const char* owned : {"FBI White", "Ghost", "Halvern", "Vessaro", "Applause", "Salsa"}) {
        EXPECT_TRUE(f.HaveItem(owned)) << owned;
    }
    EXPECT_FALSE(f.HaveItem("Corvane"));
    EXPECT_TRUE(f.HaveSkin("Ghost"));
    EXPECT_FALSE(f.HaveSkin("Vessaro")) << "one list only";
    EXPECT_TRUE(f.HaveWeapon("Vessaro"));
    EXPECT_FALSE(f.HaveDance("Vessaro"));

    for (const char* selected : {"FBI White", "Halvern", "Applause"}) EXPECT_TRUE(f.UseItem(selected));
    EXPECT_FALSE(f.UseItem("Vessaro"));
    EXPECT_TRUE(f.UseSkin("FBI White"));
    EXPECT_FALSE(f.UseSkin("Halvern"));
}

TEST_F(LocalFileTest, MissingListsAndSelectionsAreFilledWhenAsked) {
    LocalFile& f = local();  // nothing loaded: every list and selection missing
    EXPECT_FALSE(f.HaveSkin("FBI White"));
    EXPECT_FALSE(f.inventorySaveData.skins.has_value()) << "the skin form creates nothing";
    EXPECT_FALSE(f.HaveDance("Applause"));
    EXPECT_EQ(f.inventorySaveData.dances, Names{});
    EXPECT_FALSE(f.HaveWeapon("Halvern"));
    EXPECT_EQ(f.inventorySaveData.weapons, Names{});

    EXPECT_FALSE(f.UseSkin("FBI White"));
    EXPECT_TRUE(f.UseDance("Applause"));
    EXPECT_TRUE(f.UseWeapon("Halvern"));
    EXPECT_FALSE(f.HaveItem("Halvern"));
    f.AddSkin("Ghost");
    EXPECT_EQ(f.inventorySaveData.skins, Names{"Ghost"});
}

TEST_F(LocalFileTest, ASaveAfterTheFileVanishedWritesTheDefaultsAndLosesTheChange) {
    local().Initialized();
    local().GameOptionData.gold = 500;
    local().GameOptionData.isBGM = false;
    local().GameOptionSave();
    EXPECT_EQ(ReadRecord<GameOptionDatas>(path("/GameOptionSettings.data")).gold, 500);

    std::filesystem::remove(path("/GameOptionSettings.data"));
    local().GameOptionData.gold = 800;
    local().GameOptionSave();
    EXPECT_EQ(ReadRecord<GameOptionDatas>(path("/GameOptionSettings.data")),
              (GameOptionDatas{true, true, true, "English", 3, 3, 0, 0}));
    EXPECT_EQ(local().GameOptionData.gold, 0);

    std::filesystem::remove(path("/StageSaveDatas.data"));
    local().UpdateRankStage(9);
    EXPECT_EQ(ReadRecord<StageSaveDatas>(path("/StageSaveDatas.data")), (StageSaveDatas{1, 1}));
    local().UpdateRankStage(9);
    local().UpdateSceneStage(4);
    EXPECT_EQ(ReadRecord<StageSaveDatas>(path("/StageSaveDatas.data")), (StageSaveDatas{9, 4}));

    std::filesystem::remove(path("/InventorySaveDatas.data"));
    local().AddWeapon("Vessaro");
    local().InventorySaveDataSave();
    EXPECT_EQ(ReadRecord<InventorySaveData>(path("/InventorySaveDatas.data")).weapons, Names{"Halvern"});

    std::filesystem::remove(path("/UnlockItemSaveDatas.data"));
    local().UnlockItemSaveData.currentKey = 6;
    local().UnlockItemSaveDataSave();
    EXPECT_EQ(ReadRecord<UnlockItemSaveDatas>(path("/UnlockItemSaveDatas.data")).currentKey, 1);
}

TEST_F(LocalFileTest, SensitivitiesAreStoredAppliedAndSaved) {
    std::vector<float> applied;
    LocalFile::SetApplyRotateSensiHook([&](float v) { applied.push_back(v); });
    local().GameOptionLoad();
    // The load resets, then the save finds no file and resets again: both apply the default.
    EXPECT_EQ(applied, (std::vector<float>{3.0f, 3.0f}));

    local().setRotateSensi(4.5f);
    local().setAimingSensi(1.25f);
    EXPECT_EQ(local().RotateSensi(), 4.5f);
    EXPECT_EQ(local().AimingSensi(), 1.25f);
    EXPECT_EQ(applied, (std::vector<float>{3.0f, 3.0f, 4.5f})) << "aiming is applied nowhere";
    const auto saved = ReadRecord<GameOptionDatas>(path("/GameOptionSettings.data"));
    EXPECT_EQ(saved.rotateSensi, 4.5f);
    EXPECT_EQ(saved.aimingSensi, 1.25f);
}

TEST_F(LocalFileTest, TheDayStampsAreLoadedOnlyWhenAskedAndEveryTime) {
    local().SystemDailyLoad();
    EXPECT_EQ(ReadRecord<SystemDailyDatas>(path("/SystemDailySettings.data")), (SystemDailyDatas{0, 0, 0}));
    local().SystemDailyData = {20260101, 20260102, 20260103};
    local().SystemDailySave();
    local().SystemDailyData = {};
    local().SystemDailyLoad();
    EXPECT_EQ(local().SystemDailyData, (SystemDailyDatas{20260101, 20260102, 20260103}));
}

// Bad files ---------------------------------------------------------------------------------------

struct BadFile {
    const char* what;
    std::function<void(const std::string& file)> write;
    const char* reason;  // in the warning
};

void WriteGood(const std::string& file) {
    ASSERT_TRUE(
        TovelFunc::BinarySerialize(GameOptionDatas{true, false, true, "Korean", 2, 2, 77, 1}, file).ok());
}

const BadFile kBadFiles[] = {
    {"truncated",
     [](const std::string& f) {
         WriteGood(f);
         ASSERT_EQ(::truncate(f.c_str(), 60), 0);
     },
     "offset"},
    {"empty", [](const std::string& f) { WriteBytes(f, {}); }, "offset 0"},
    {"garbage", [](const std::string& f) { WriteBytes(f, Bytes(300, 0x5A)); }, "offset 0"},
    {"another record",
     [](const std::string& f) {
         ASSERT_TRUE(TovelFunc::BinarySerialize(StageSaveDatas{5, 5}, f).ok());
     },
     "the root is the class tovelKit.StageSaveDatas, not tovelKit.GameOptionDatas"},
    {"50 MB",
     [](const std::string& f) {
         WriteGood(f);
         ASSERT_EQ(::truncate(f.c_str(), 50 * 1024 * 1024), 0);
     },
     "holds 52428800 bytes, more than the 1048576 a save file may hold"},
};

TEST_F(LocalFileTest, AnUnreadableFileIsMovedAsideReportedAndReplacedByDefaults) {
    const std::string file = path("/GameOptionSettings.data");
    for (const BadFile& bad : kBadFiles) {
        SCOPED_TRACE(bad.what);
        for (const std::string& name : AsideFiles(dir.path())) std::filesystem::remove(dir.path() / name);
        LocalFile::ResetForTests();
        engine::World::instance().reset();
        bad.write(file);
        const Bytes original = ReadBytes(file);

        LogCapture log;
        local().GameOptionLoad();

        ASSERT_EQ(log.count(LogLevel::Warning), 1);
        const std::string& line = log.lines().front().text;
        EXPECT_NE(line.find("cannot read " + file), std::string::npos) << line;
        EXPECT_NE(line.find(bad.reason), std::string::npos) << line;
        EXPECT_NE(line.find("GameOptionDatas starts from its defaults"), std::string::npos) << line;

        const auto aside = AsideFiles(dir.path());
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_TRUE(
            std::regex_match(aside[0], std::regex(R"(GameOptionSettings\.data\.unreadable-\d{8}-\d{6})")));
        EXPECT_NE(line.find("kept as " + aside[0]), std::string::npos) << line;
        EXPECT_EQ(ReadBytes(dir.path() / aside[0]), original) << "nothing lost";

        EXPECT_EQ(local().GameOptionData, (GameOptionDatas{true, true, true, "English", 3, 3, 0, 0}));
        EXPECT_EQ(ReadBytes(file), savetest::FreshOptionsFile("English")) << "defaults saved";
    }
}

// What can stand in a save's place without being a file: each is refused at once (a FIFO is
// never waited on), kept aside as it is with a warning, and the defaults are saved.
TEST_F(LocalFileTest, SomethingThatIsNoFileIsKeptAsideWithAWarningAndNeverWaitedOn) {
    const std::string file = path("/StageSaveDatas.data");
    struct NoFile {
        const char* what;
        std::function<void()> make;
        const char* reason;
        std::filesystem::file_type asideType;
    };
    const NoFile cases[] = {
        {"FIFO", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }, "it is not a file",
         std::filesystem::file_type::fifo},
        {"dangling link", [&] { std::filesystem::create_symlink(path("/gone.data"), file); },
         "it is a link to nothing", std::filesystem::file_type::symlink},
        {"link loop",
         [&] {
             std::filesystem::create_symlink(path("/loop2.data"), file);
             std::filesystem::create_symlink(file, path("/loop2.data"));
         },
         "Too many levels of symbolic links", std::filesystem::file_type::symlink},
        {"folder", [&] { std::filesystem::create_directory(file); }, "it is not a file",
         std::filesystem::file_type::directory},
    };
    for (const NoFile& c : cases) {
        SCOPED_TRACE(c.what);
        for (const std::string& name : AsideFiles(dir.path())) std::filesystem::remove_all(dir.path() / name);
        std::filesystem::remove(path("/loop2.data"));
        std::filesystem::remove_all(file);
        LocalFile::ResetForTests();
        engine::World::instance().reset();
        c.make();

        LogCapture log;
        local().StageSaveDataLoad();

        ASSERT_EQ(log.count(LogLevel::Warning), 1);
        const std::string& line = log.lines().front().text;
        EXPECT_NE(line.find("cannot read " + file), std::string::npos) << line;
        EXPECT_NE(line.find(c.reason), std::string::npos) << line;
        const auto aside = AsideFiles(dir.path());
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(std::filesystem::symlink_status(dir.path() / aside[0]).type(), c.asideType)
            << "kept as it was";
        EXPECT_EQ(ReadBytes(file), savetest::FreshStageFile()) << "defaults saved in a real file";
    }
}

TEST_F(LocalFileTest, EveryRecordRecoversFromAnUnreadableFile) {
    for (const char* name : {"/GameOptionSettings.data", "/StageSaveDatas.data", "/InventorySaveDatas.data",
                             "/UnlockItemSaveDatas.data", "/SystemDailySettings.data"}) {
        WriteBytes(path(name), Bytes{0x00, 0x01});
    }
    LogCapture log;
    local().Initialized();
    local().SystemDailyLoad();
    EXPECT_EQ(log.count(LogLevel::Warning), 5);
    EXPECT_EQ(AsideFiles(dir.path()).size(), 5u);
    EXPECT_EQ(ReadBytes(path("/StageSaveDatas.data")), savetest::FreshStageFile());
    EXPECT_EQ(ReadBytes(path("/InventorySaveDatas.data")), savetest::FreshInventoryFile());
    EXPECT_EQ(ReadBytes(path("/UnlockItemSaveDatas.data")), savetest::FreshUnlockFile());
    EXPECT_EQ(ReadRecord<SystemDailyDatas>(path("/SystemDailySettings.data")), (SystemDailyDatas{}));
}

}  // namespace
