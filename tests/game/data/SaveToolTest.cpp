// The savetool executable: its output, its input, and its one-line refusals with exit code 3.

#include "SaveTestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sys/wait.h>

namespace {

// The exit code stays at -1 when the tool gave none, either because the pipe could not be opened
// or because the process did not end by exiting. No test expects -1, so such a run fails its
// check.
struct ToolRun {
    int exitCode = -1;
    std::string out;  // standard output and standard error
};

// Runs savetool with `input` on standard input.
ToolRun SaveTool(const std::string& args, const std::string& input, const savetest::ScratchDir& dir) {
    // popen in read mode hands back only the output side, so the input travels through a file and
    // a shell redirection. The file stdin.json stays in `dir` after the run, and one of the
    // refusal cases dumps it by that name.
    const std::string inputFile = dir.file("stdin.json");
    {
        // The inner block closes the stream, which writes out its buffer, before the shell opens
        // the same file for reading.
        std::ofstream in(inputFile);
        in << input;
    }
    // `args` reaches the shell as written and is split at spaces there, so one string carries both
    // the command word and its paths.
    const std::string command = std::string(SAVETOOL) + " " + args + " < " + inputFile + " 2>&1";
    ToolRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, n);
    const int status = ::pclose(pipe);
    // pclose returns a wait status, not the exit code itself, so the code has to be unpacked, and
    // only after a normal exit.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

class SaveToolTest : public ::testing::Test {
protected:
    savetest::ScratchDir dir;
    // Members are initialised in order of declaration, so `dir` has to stand above this one, which
    // asks it for a path.
    std::string file = dir.file("StageSaveDatas.data");
};

TEST_F(SaveToolTest, WriteThenDump) {
    const std::string json =
        R"({"class": "tovelKit.StageSaveDatas", "fields": {"rankStage": 1, "sceneStage": 1}})";
    const ToolRun write = SaveTool("write " + file, json, dir);
    EXPECT_EQ(write.exitCode, 0) << write.out;
    EXPECT_EQ(savetest::ReadBytes(file), savetest::FreshStageFile());

    const ToolRun dump = SaveTool("dump " + file, "", dir);
    EXPECT_EQ(dump.exitCode, 0) << dump.out;
    // Comparing parsed values ignores spacing, while ordered_json still makes the order of the
    // fields count.
    EXPECT_EQ(nlohmann::ordered_json::parse(dump.out), nlohmann::ordered_json::parse(json));
}

TEST_F(SaveToolTest, WhatItCannotTakeIsOneLineAndExitCode3) {
    savetest::WriteBytes(file, savetest::FreshStageFile());
    // A valid save is in place before the first case, so a write that is refused halfway would
    // show as a difference from these bytes.
    const savetest::Bytes before = savetest::ReadBytes(file);
    struct Case {
        std::string args;
        std::string input;
        const char* message;
    };
    // The "[1, 2]" case works because SaveTool has just written its input to stdin.json, so the
    // tool is asked to read that text as a save. With a limit of 16 levels the 17th opening
    // bracket is the first one too many, hence column 17. The NUL case passes the length 10
    // explicitly, since the string would otherwise end at the NUL after two characters.
    const Case cases[] = {
        {"write " + file, "{not json", "standard input is not JSON"},
        {"write " + file,
         R"({"class": "tovelKit.StageSaveDatas", "fields": {"rankStage": true, "sceneStage": 1}})",
         "fields.rankStage is boolean, not an integer"},
        {"dump " + dir.file("none.data"), "", "cannot open"},
        {"dump " + dir.file("stdin.json"), "[1, 2]", "offset 0"},
        {"write " + file, std::string(20000, '[') + std::string(20000, ']'),
         "standard input, line 1, column 17: nested deeper than 16 levels"},
        {"write " + file,
         R"({"class": "tovelKit.StageSaveDatas", "fields": {"rankStage": 1e400, "sceneStage": 1}})",
         "standard input: number overflow"},
        {"write " + file, std::string("{}\0garbage", 10), "holds a NUL byte"},
        {"write " + file, R"({"class": ")" + std::string(100000, 'c') + R"(", "fields": {}})",
         "(100000 bytes) is none of"},
        {"dump " + dir.file("fifo.data"), "", "is not a file"},
    };
    ASSERT_EQ(::mkfifo(dir.file("fifo.data").c_str(), 0600), 0);  // a blocking open would hang here
    for (const Case& c : cases) {
        const ToolRun run = SaveTool(c.args, c.input, dir);
        EXPECT_EQ(run.exitCode, 3) << c.args << ": " << run.out;
        EXPECT_NE(run.out.find(c.message), std::string::npos) << run.out;
        // Exactly one line break means one complete line: neither a silent refusal nor a message
        // that echoes a long input over several lines.
        EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1) << run.out;
        EXPECT_EQ(savetest::ReadBytes(file), before) << "a refused write leaves the file alone";
    }
    // An unknown command and a missing path are errors of usage and give 2, which keeps them apart
    // from the 3 for data the tool refuses.
    EXPECT_EQ(SaveTool("convert " + file, "", dir).exitCode, 2);
    EXPECT_EQ(SaveTool("dump", "", dir).exitCode, 2);
}

}  // namespace

namespace {

TEST_F(SaveToolTest, ExportThenImportMovesTheSavesToAnotherFolderAndABadCodeChangesNothing) {
    savetest::WriteBytes(file, savetest::FreshStageFile());
    savetest::WriteBytes(dir.file("GameOptionSettings.data"), savetest::FreshOptionsFile("English"));
    const ToolRun exported = SaveTool("export " + dir.path().string(), "", dir);
    ASSERT_EQ(exported.exitCode, 0) << exported.out;
    // The code goes back onto a command line, where a line break left at its end would cut the
    // command off before the input redirection.
    std::string code = exported.out;
    while (!code.empty() && code.back() == '\n') code.pop_back();

    savetest::ScratchDir other;
    const ToolRun imported = SaveTool("import " + other.path().string() + " " + code, "", dir);
    ASSERT_EQ(imported.exitCode, 0) << imported.out;
    EXPECT_EQ(savetest::ReadBytes(other.file("StageSaveDatas.data")), savetest::FreshStageFile());
    EXPECT_EQ(savetest::ReadBytes(other.file("GameOptionSettings.data")),
              savetest::FreshOptionsFile("English"));
    // The exporting folder had no inventory save, and the import must not make one up.
    EXPECT_FALSE(std::filesystem::exists(other.file("InventorySaveDatas.data")));

    std::string bad = code;
    // Whatever the character was, it becomes a different one: 'A' turns into 'B' and anything else
    // into 'A'. The code must be at least 11 characters long for this.
    bad[10] = bad[10] == 'A' ? 'B' : 'A';
    savetest::ScratchDir untouched;
    const ToolRun refused = SaveTool("import " + untouched.path().string() + " " + bad, "", dir);
    EXPECT_EQ(refused.exitCode, 3);
    EXPECT_EQ(std::count(refused.out.begin(), refused.out.end(), '\n'), 1) << refused.out;
    EXPECT_NE(refused.out.find("the backup code is not valid"), std::string::npos) << refused.out;
    // The run's stdin.json is written to `dir`, so this folder stays empty unless the import
    // itself puts something there.
    EXPECT_TRUE(std::filesystem::is_empty(untouched.path()));
}

}  // namespace
