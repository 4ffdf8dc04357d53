#pragma once
// Runs the `sniper` executable (SNIPER_EXE) from the repository root and reads its state dump.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace scenario {

struct Run {
    int exitCode = -1;
    std::string output;  // standard output and standard error together
    nlohmann::json dump;
};

#ifdef SAVETOOL
// The shell command that saves a game at stage-table row `row` (level `rank`, by default the
// row) into `dataDir`, through savetool.
inline std::string SaveStageRowCommand(const std::filesystem::path& dataDir, int row, int rank = 0) {
    return std::string("echo '{\"class\":\"tovelKit.StageSaveDatas\",\"fields\":{\"rankStage\":") +
           std::to_string(rank > 0 ? rank : row) + ",\"sceneStage\":" + std::to_string(row) + "}}' | '" +
           SAVETOOL + "' write '" + (dataDir / "StageSaveDatas.data").string() + "'";
}
#endif

inline Run RunSniper(const std::string& args, bool dump = true) {
    const std::filesystem::path dumpFile =
        std::filesystem::temp_directory_path() / ("sniper-dump-" + std::to_string(::getpid()) + ".json");
    std::filesystem::remove(dumpFile);
    std::string command = std::string("cd '") + SNIPER_ASSETS_DIR + "/..' && '" + SNIPER_EXE + "' " + args;
    if (dump) command += " --dump '" + dumpFile.string() + "'";
    command += " 2>&1";

    Run run;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
        const int status = ::pclose(pipe);
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    if (dump) {
        std::ifstream in(dumpFile);
        if (in) run.dump = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
        std::filesystem::remove(dumpFile);
    }
    return run;
}

// The dumped object at `path` ("Parent/Child"), or nullptr.
inline const nlohmann::json* FindObject(const nlohmann::json& dump, const std::string& path) {
    if (!dump.contains("objects")) return nullptr;
    for (const nlohmann::json& object : dump["objects"])
        if (object.value("path", "") == path) return &object;
    return nullptr;
}

// The component of `type` on the dumped object at `path`, or null.
inline const nlohmann::json& FindComponent(const nlohmann::json& dump, const std::string& path,
                                           const std::string& type) {
    static const nlohmann::json none;
    const nlohmann::json* o = FindObject(dump, path);
    if (!o) return none;
    for (const nlohmann::json& c : (*o)["components"])
        if (c.value("type", "") == type) return c;
    return none;
}

// A test with a data folder of its own, emptied before and removed after each case.
class DataDirTest : public ::testing::Test {
protected:
    explicit DataDirTest(const std::string& name)
        : dir(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()))) {}
    void SetUp() override {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

#ifdef SAVETOOL
    // A saved game at stage-table row `row` (level `rank`, by default the row).
    void SaveRow(int row, int rank = 0) {
        const std::string write = SaveStageRowCommand(dir, row, rank);
        ASSERT_EQ(std::system(write.c_str()), 0) << write;
    }

    // The fields of a saved record as the save tool dumps them, or null.
    nlohmann::json Saved(const std::string& file) const {
        const std::filesystem::path out = dir / "saved-record.json";
        const std::string cmd =
            std::string("'") + SAVETOOL + "' dump '" + (dir / file).string() + "' > '" + out.string() + "'";
        if (std::system(cmd.c_str()) != 0) return {};
        std::ifstream in(out);
        return nlohmann::json::parse(in, nullptr, false)["fields"];
    }
#endif

    std::filesystem::path dir;
};

}  // namespace scenario
