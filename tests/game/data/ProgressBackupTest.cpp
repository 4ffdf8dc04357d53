// The progress backup: a code restores a fresh folder byte for byte, keeps what it replaces, and
// a code that does not check out in any way changes nothing at all.

#include "SaveTestSupport.h"
#include "game/data/ProgressBackup.h"
#include "game/data/SaveRecords.h"
#include "game/data/TovelFunc.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using savetest::Bytes;
using savetest::ReadBytes;
using savetest::ScratchDir;
using tovelKit::ProgressBackup;

// Every file of a folder with its bytes.
std::map<std::string, Bytes> Contents(const std::filesystem::path& dir) {
    std::map<std::string, Bytes> out;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        out[e.path().filename().string()] = ReadBytes(e.path());
    return out;
}

// A played game's saves: coins, a later stage, an item, unlock progress; no day stamps file.
void WritePlayedSaves(const std::filesystem::path& dir) {
    tovelKit::GameOptionDatas options;
    options.gold = 1234;
    options.language = std::string("English");
    tovelKit::StageSaveDatas stage;
    stage.rankStage = 14;
    stage.sceneStage = 2;
    tovelKit::InventorySaveData inventory;
    inventory.selectSkin = std::string("Desert Camo");
    inventory.skins = tovelKit::StringList{{std::string("FBI White"), std::string("Desert Camo")}};
    inventory.weapons = tovelKit::StringList{{std::string("Halvern")}};
    inventory.dances = tovelKit::StringList{{std::string("Applause")}};
    tovelKit::UnlockItemSaveDatas unlock;
    unlock.currentKey = 3;
    unlock.currentValue = 25;
    unlock.unlockSaveKey = tovelKit::IntList{{2}};
    ASSERT_TRUE(TovelFunc::BinarySerialize(options, (dir / "GameOptionSettings.data").string()));
    ASSERT_TRUE(TovelFunc::BinarySerialize(stage, (dir / "StageSaveDatas.data").string()));
    ASSERT_TRUE(TovelFunc::BinarySerialize(inventory, (dir / "InventorySaveDatas.data").string()));
    ASSERT_TRUE(TovelFunc::BinarySerialize(unlock, (dir / "UnlockItemSaveDatas.data").string()));
}

// A container built by hand, with a correct checksum, for the cases the checksum cannot catch.
std::string Code(std::vector<std::uint8_t> body) {
    const std::uint32_t crc = ProgressBackup::Crc32(body.data(), body.size());
    for (int i = 0; i < 4; ++i) body.push_back(static_cast<std::uint8_t>(crc >> (8 * i)));
    return ProgressBackup::Base64Encode(body);
}

TEST(ProgressBackup, ACodeRestoresAFreshFolderExactlyAndKeepsWhatItReplaces) {
    ScratchDir played, fresh;
    WritePlayedSaves(played.path());
    auto code = ProgressBackup::ExportToFile(played.path());
    ASSERT_TRUE(code) << code.error().message;
    // The export leaves the code in the data folder too.
    const std::string line = *code + "\n";
    EXPECT_EQ(ReadBytes(played.path() / "progress-backup.txt"), Bytes(line.begin(), line.end()));

    ASSERT_TRUE(ProgressBackup::Import(fresh.path(), "  " + *code + "\n"));  // as pasted
    auto restored = Contents(fresh.path());
    auto original = Contents(played.path());
    original.erase("progress-backup.txt");
    EXPECT_EQ(restored, original);  // byte for byte, and the absent day stamps stay absent

    // Importing over existing saves moves each aside first.
    ScratchDir other;
    WritePlayedSaves(other.path());
    tovelKit::StageSaveDatas first;
    ASSERT_TRUE(TovelFunc::BinarySerialize(first, (other.path() / "StageSaveDatas.data").string()));
    tovelKit::SystemDailyDatas days;
    ASSERT_TRUE(TovelFunc::BinarySerialize(days, (other.path() / "SystemDailySettings.data").string()));
    const Bytes before = ReadBytes(other.path() / "StageSaveDatas.data");
    std::vector<std::filesystem::path> aside;
    ASSERT_TRUE(ProgressBackup::Import(other.path(), *code, &aside));
    EXPECT_EQ(aside.size(), 5u);  // four replaced, the day stamps removed
    bool keptStage = false;
    for (const auto& p : aside)
        keptStage |=
            p.filename().string().rfind("StageSaveDatas.data.replaced-", 0) == 0 && ReadBytes(p) == before;
    EXPECT_TRUE(keptStage);
    EXPECT_FALSE(std::filesystem::exists(other.path() / "SystemDailySettings.data"));
    EXPECT_EQ(ReadBytes(other.path() / "StageSaveDatas.data"), original["StageSaveDatas.data"]);
}

TEST(ProgressBackup, ABadCodeIsRefusedWithWhyAndChangesNothing) {
    ScratchDir played, target;
    WritePlayedSaves(played.path());
    const std::string code = *ProgressBackup::Export(played.path());
    WritePlayedSaves(target.path());
    tovelKit::StageSaveDatas other;
    ASSERT_TRUE(TovelFunc::BinarySerialize(other, (target.path() / "StageSaveDatas.data").string()));
    const auto before = Contents(target.path());

    std::string changed = code;
    changed[code.size() / 2] = changed[code.size() / 2] == 'A' ? 'B' : 'A';
    const auto bytes = *ProgressBackup::Base64Decode(code);
    std::vector<std::uint8_t> body(bytes.begin(), bytes.end() - 4);
    auto version2 = body;
    version2[4] = 2;
    auto renamed = body;
    renamed[7] = 'g';  // "gameOptionSettings.data"
    // The options record's stream with its class name broken, under a correct checksum.
    auto unreadable = body;
    for (std::size_t i = 0; i + 10 < unreadable.size(); ++i)
        if (std::equal(unreadable.begin() + i, unreadable.begin() + i + 10, "tovelKit.G")) {
            unreadable[i] = 'X';
            break;
        }

    struct Case {
        const char* what;
        std::string code;
        const char* says;
    } cases[] = {
        {"one character changed", changed, "checksum"},
        {"cut short", code.substr(0, code.size() - 8), "checksum"},
        {"not base64", code.substr(0, 8) + "*" + code.substr(9), "not base64"},
        {"empty", "", "empty"},
        {"a length not a multiple of four", code.substr(1), "multiple of 4"},
        {"another version", Code(version2), "version 2"},
        {"a save under another name", Code(renamed), "gameOptionSettings.data"},
        {"a record that does not read", Code(unreadable), "GameOptionSettings.data does not read"},
        {"not a backup at all", ProgressBackup::Base64Encode({'h', 'e', 'l', 'l', 'o', 0, 0, 0, 0, 0, 0, 0}),
         "not a progress backup"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto done = ProgressBackup::Import(target.path(), c.code);
        ASSERT_FALSE(done);
        EXPECT_NE(done.error().message.find(c.says), std::string::npos) << done.error().message;
        EXPECT_EQ(Contents(target.path()), before);  // nothing written, nothing moved aside
    }
}

TEST(ProgressBackup, AnUnreadableSaveIsNotExported) {
    ScratchDir played;
    WritePlayedSaves(played.path());
    savetest::WriteBytes(played.path() / "StageSaveDatas.data", Bytes{1, 2, 3});
    auto code = ProgressBackup::Export(played.path());
    ASSERT_FALSE(code);
    EXPECT_NE(code.error().message.find("StageSaveDatas.data"), std::string::npos);
}

}  // namespace
