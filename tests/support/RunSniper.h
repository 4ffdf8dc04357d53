#pragma once
// Runs the `sniper` executable (SNIPER_EXE) from the repository root and reads its state dump.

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
// The shell command that saves a game at stage-table row `row` into `dataDir`, through savetool.
inline std::string SaveStageRowCommand(const std::filesystem::path& dataDir, int row) {
    return std::string("echo '{\"class\":\"tovelKit.StageSaveDatas\",\"fields\":{\"rankStage\":") +
           std::to_string(row) + ",\"sceneStage\":" + std::to_string(row) + "}}' | '" + SAVETOOL +
           "' write '" + (dataDir / "StageSaveDatas.data").string() + "'";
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

}  // namespace scenario
