// The progress backup from the settings panel, played headless: export in one data folder,
// import into a fresh one, and a damaged code refused.

#include "support/RunSniper.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using scenario::FindObject;

// Runs the game and the save tool as child processes and judges them by what they leave in data
// folders under one temporary root. A code exported in folder a is copied into folder b and
// imported there, then a damaged copy is offered to folder c. Each press is a whole headless run
// driven by an input script, so state passes from run to run only through files. Equality is
// checked on the tool's export of a folder for the good code, and on the bytes of its files for
// the refused one.
class BackupScenario : public ::testing::Test {
protected:
    // The process id keeps test processes running at the same time apart. Clearing the folder
    // first removes what an earlier process with the same id may have left.
    void SetUp() override {
        root = fs::temp_directory_path() / ("backup-" + std::to_string(::getpid()));
        fs::remove_all(root);
    }
    void TearDown() override { fs::remove_all(root); }

    fs::path Folder(const std::string& name) {
        const fs::path d = root / name;
        fs::create_directories(d);
        return d;
    }
    static scenario::Run Press(const fs::path& dir, const std::string& script) {
        return scenario::RunSniper("--headless --scene Sandbox --data-dir '" + dir.string() +
                                   "' --input assets/input/" + script + " --frames 120");
    }
    static std::string Message(const scenario::Run& run) {
        // The bracketed placeholders tell a missing object from one without a Text component, and
        // they appear in the failure output of the checks that stream this message.
        const nlohmann::json* o =
            FindObject(run.dump, "ControlButtons/SettingsPanel/Backup/Panel/Window/Message");
        if (!o) return "(no message)";
        for (const nlohmann::json& c : (*o)["components"])
            if (c.value("type", "") == "Text") return c.value("text", "");
        return "(no text)";
    }
    static std::string Read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // What savetool exports from `dir` now.
    static std::string Exported(const fs::path& dir) {
        std::string out;
        // Error output is merged into the result, so a complaint from the tool becomes part of the
        // string and the comparison with the code fails showing a mismatch.
        const std::string command = std::string("'") + SAVETOOL + "' export '" + dir.string() + "' 2>&1";
        if (FILE* pipe = ::popen(command.c_str(), "r")) {
            char buffer[4096];
            for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
            ::pclose(pipe);
        }
        while (!out.empty() && out.back() == '\n') out.pop_back();
        return out;
    }
    // Maps file name to full contents, so comparing two snapshots notices an added, a removed and
    // a changed file alike. A change in analytics.jsonl does not count.
    static std::map<std::string, std::string> Files(const fs::path& dir) {
        std::map<std::string, std::string> files;
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().filename() != "analytics.jsonl")
                files[e.path().filename().string()] = Read(e.path());
        return files;
    }

    fs::path root;
};

TEST_F(BackupScenario, TheExportedCodeRestoresAFreshFolderExactlyAndADamagedOneChangesNothing) {
    const fs::path a = Folder("a");
    // Saving row 5 first gives the code a state to carry that the stage check on folder b can
    // recognise after the import.
    const std::string save = scenario::SaveStageRowCommand(a, 5);
    ASSERT_EQ(std::system(save.c_str()), 0) << save;
    const scenario::Run exported = Press(a, "backup_export.json");
    ASSERT_EQ(exported.exitCode, 0) << exported.output;
    std::string code = Read(a / "progress-backup.txt");
    while (!code.empty() && code.back() == '\n') code.pop_back();
    ASSERT_FALSE(code.empty()) << Message(exported);
    // Comparing inside EXPECT_TRUE keeps both long codes out of the failure output, which
    // EXPECT_EQ would print in full.
    EXPECT_TRUE(code == Exported(a)) << "the file holds the folder's code";
    EXPECT_NE(Message(exported).find("progress-backup.txt"), std::string::npos) << Message(exported);

    // A fresh folder given the file: the import restores every record, stage 5 included.
    const fs::path b = Folder("b");
    fs::copy_file(a / "progress-backup.txt", b / "progress-backup.txt");
    const scenario::Run imported = Press(b, "backup_import.json");
    ASSERT_EQ(imported.exitCode, 0) << imported.output;
    EXPECT_TRUE(Exported(b) == code) << "every record as exported";
    // Adds one for each file name containing ".replaced-"; the bool from the comparison counts as
    // 0 or 1.
    int kept = 0;  // the fresh folder's own saves, moved aside
    for (const auto& e : fs::directory_iterator(b))
        kept += e.path().filename().string().find(".replaced-") != std::string::npos;
    EXPECT_EQ(kept, 4);
    const nlohmann::json* stage = FindObject(imported.dump, "Stages/Sandbox_Berserk");
    ASSERT_TRUE(stage);
    EXPECT_TRUE((*stage)["activeInHierarchy"].get<bool>()) << "the restored stage is played";

    // One character changed: refused with the reason, every file as it was, nothing moved aside.
    const fs::path c = Folder("c");
    std::string damaged = code;
    // The middle character becomes 'A', or 'B' if it was 'A' already, so the code always differs
    // in exactly one place and keeps its length.
    damaged[damaged.size() / 2] = damaged[damaged.size() / 2] == 'A' ? 'B' : 'A';
    std::ofstream(c / "progress-backup.txt", std::ios::binary) << damaged;
    ASSERT_EQ(Press(c, "backup_export.json").exitCode, 0);  // the game's own saves, then the file again
    std::ofstream(c / "progress-backup.txt", std::ios::binary | std::ios::trunc) << damaged;
    // The snapshot has to come after the damaged file is written back and before the import run,
    // or the test's own write would show up as a change.
    const std::map<std::string, std::string> before = Files(c);
    const scenario::Run refused = Press(c, "backup_import.json");
    ASSERT_EQ(refused.exitCode, 0) << refused.output;
    EXPECT_NE(Message(refused).find("refused"), std::string::npos) << Message(refused);
    EXPECT_NE(Message(refused).find("Nothing was changed"), std::string::npos) << Message(refused);
    EXPECT_EQ(Files(c), before);
}

}  // namespace
