// The game started on broken built-in content or a damaged save: broken content (tables, the
// catalogue, HUD and effect templates) ends the run with 3 before the first scene, naming the file
// and the place; a saved stage outside the table is
// repaired with a warning and the file as it was kept beside it.

#include "support/RunSniper.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Gives each test a private `root` with two folders: `data` for the save and, once Assets() has
// run, `assets` with one file changed. Assets() has to be called before Start(true), which points
// the game at that copy; Start() alone plays the shipped assets. Both use the same data folder, so
// a save left by one start is found by the next.
class HostileContentScenario : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps tests running side by side apart. Ids are reused, so a folder left
        // by an earlier process is removed first.
        root = fs::temp_directory_path() / ("sniper-hostile-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "data");
    }
    void TearDown() override { fs::remove_all(root); }

    // A copy of the shipped assets (links, except the folders a case changes) in which `file`
    // holds `text`, or is missing when `text` is null.
    void Assets(const std::string& file, const char* text) {
        // The copy is rebuilt on every call, so one case's broken file cannot linger into the
        // next.
        const fs::path assets = root / "assets";
        fs::remove_all(assets);
        fs::create_directories(assets);
        const fs::path shipped = fs::path(SNIPER_ASSETS_DIR);
        // The first part of the relative path is the top folder to copy:
        // "prefabs/fx/muzzle.prefab.json" gives "prefabs".
        const std::string changed = fs::path(file).begin()->string();
        for (const auto& e : fs::directory_iterator(shipped)) {
            // The changed folder has to be a real copy, because writing through a link would alter
            // the shipped assets. The other folders are only read, so links are enough and spare
            // copying them.
            if (e.path().filename() == changed)
                fs::copy(e.path(), assets / changed, fs::copy_options::recursive);
            else
                fs::create_directory_symlink(e.path(), assets / e.path().filename());
        }
        // Removing the file first serves both cases: with null text it stays missing, otherwise it
        // is written anew. The stream is a temporary, so the text is flushed and the file closed
        // before the game starts.
        fs::remove(assets / file);
        if (text) std::ofstream(assets / file, std::ios::binary) << text;
    }

    // The game on the shipped assets, or on the copy made by Assets().
    scenario::Run Start(bool copiedAssets = false) {
        // The game started below inherits this variable. It is cleared again before returning, so
        // a later Start() without the copy is back on the shipped assets.
        if (copiedAssets) ::setenv("SNIPER_ASSETS", (root / "assets").c_str(), 1);
        scenario::Run run = scenario::RunSniper("--headless --scene Sandbox --frames 3 --data-dir '" +
                                                (root / "data").string() + "'");
        ::unsetenv("SNIPER_ASSETS");
        return run;
    }

    fs::path root;
};

TEST_F(HostileContentScenario, BrokenBuiltInContentExitsWith3NamingTheFileAndTheLine) {
    const std::string header =
        "Key,Stage,scene,ShootingType,TargetType,Image,WantedImage,StageWeapon,BonusWeapon\n";
    const std::string row1 = "1,Sandbox_AllEnemy,Sandbox,0,Normal,sandbox,wanted_zombie,0,0\n";
    // `missing` tells an absent file from an empty one, since both have empty `text`. `message` is
    // matched as a part of the output, so it need not be the whole line.
    struct Case {
        const char* name;
        std::string file;
        std::string text;
        bool missing;
        const char* message;
    };
    // Positions in the messages count from one. The header takes 82 bytes and "1,Sandbox" another
    // 9, so the stray \xC3 is byte 92 of the file; it opens a two-byte character that "(" cannot
    // finish. In the broken weapons case the text is 11 characters long, so the error falls at
    // column 12, just past its end. Changing the header or these texts moves the numbers.
    const Case cases[] = {
        {"empty stage table", "text/StageTable.csv", "", false,
         "text/StageTable.csv: line 1: the table is empty"},
        {"header only", "text/StageTable.csv", header, false,
         "text/StageTable.csv: line 1: the table has a header and no rows"},
        {"unterminated quote", "text/StageTable.csv",
         header + row1 + "2,\"Sandbox_VIP,Sandbox,0,Normal,a,b,0,0\n", false,
         "text/StageTable.csv: line 3: a quote is opened and never closed"},
        {"invalid UTF-8", "text/StageTable.csv", header + "1,Sandbox\xC3(,Sandbox,0,Normal,a,b,0,0\n", false,
         "text/StageTable.csv: line 2: byte 92 is not valid UTF-8"},
        {"misspelt header", "text/StageTable.csv", "Key,Stgae,scene\n1,a,b\n", false,
         "text/StageTable.csv: line 1: unknown column \"Stgae\""},
        {"key not a number", "text/StageTable.csv",
         header + row1 + "two,Sandbox_VIP,Sandbox,0,Normal,a,b,0,0\n", false,
         "text/StageTable.csv: line 3: the key \"two\" is not a whole number"},
        {"missing stage table", "text/StageTable.csv", "", true, "text/StageTable.csv: no such resource"},
        {"broken unlock table", "text/UnlockItemTable.csv",
         "Key,Name,Type,DesiredType,DesiredValue,DesiredValueStep,Immediately,NoAD\n1,Hip "
         "Hop,Dance,SceneClear,lots,50,FALSE,TRUE\n",
         false, "text/UnlockItemTable.csv: line 2: DesiredValue \"lots\" is not a whole number"},
        {"broken localisation", "text/localisation.csv", "KEY,English\nA,a\nA,b\n", false,
         "text/localisation.csv: line 3: the key \"A\" is written twice"},
        {"missing weapons", "items/weapons.json", "", true, "items/weapons.json: no such resource"},
        {"broken weapons", "items/weapons.json", "{\"items\": [", false,
         "items/weapons.json: line 1, column 12"},
        {"missing HUD", "prefabs/ui/hud.prefab.json", "", true, "prefabs/ui/hud.prefab.json"},
        {"effect that never returns to its pool", "prefabs/fx/muzzle.prefab.json",
         R"({"objects": [{"id": 1, "name": "Muzzle", "components": [{"type": "ParticleSystem"}]}]})", false,
         "prefabs/fx/muzzle.prefab.json: Muzzle: has no ParticleReturner"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Assets(c.file, c.missing ? nullptr : c.text.c_str());
        const scenario::Run run = Start(true);
        // EXPECT rather than ASSERT, so one failing case does not hide the ones after it.
        EXPECT_EQ(run.exitCode, 3) << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    }
}

TEST_F(HostileContentScenario, ASavedStageOutsideTheTableBecomesTheNearestRowKeepingTheOriginal) {
    const fs::path save = root / "data" / "StageSaveDatas.data";
    // The save is written by the save tool from JSON piped through the shell, so the game reads a
    // well-formed file whose only oddity is its values. The stage -5 lies below the first row, so
    // the nearest row is 1.
    const std::string write = std::string(
                                  "echo '{\"class\":\"tovelKit.StageSaveDatas\",\"fields\":{\"rankStage\":40,"
                                  "\"sceneStage\":-5}}' | '") +
                              SAVETOOL + "' write '" + save.string() + "'";
    ASSERT_EQ(std::system(write.c_str()), 0);
    // The bytes are read before the game starts, because the repair rewrites this file.
    std::ifstream before(save, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string original((std::istreambuf_iterator<char>(before)), std::istreambuf_iterator<char>());

    scenario::Run run = Start();
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("the saved stage -5 is no row of the stage table; it is now stage 1"),
              std::string::npos)
        << run.output;
    // Sandbox_AllEnemy is the stage of row 1, so finding it active shows that the repaired number
    // was really used and not just announced.
    const nlohmann::json* stage = scenario::FindObject(run.dump, "Stages/Sandbox_AllEnemy");
    ASSERT_NE(stage, nullptr);
    EXPECT_TRUE((*stage)["active"].get<bool>()) << "the first row is played";

    int kept = 0;
    for (const auto& e : fs::directory_iterator(root / "data")) {
        // The name of the kept copy goes on after this prefix, so it is found by its beginning.
        if (e.path().filename().string().rfind("StageSaveDatas.data.out-of-range-", 0) != 0) continue;
        ++kept;
        std::ifstream in(e.path(), std::ios::binary);
        // Byte for byte the same as before the run: the copy must hold the damaged save and not
        // the repaired one.
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()),
                  original);
    }
    EXPECT_EQ(kept, 1);

    // Repaired once: the next start finds a valid stage and says nothing.
    run = Start();
    EXPECT_EQ(run.output.find("is no row of the stage table"), std::string::npos) << run.output;
}

}  // namespace
