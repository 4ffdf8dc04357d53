// `--record` and `--report`: a bot's run written as an input script plays again to the very same
// state, and each stage's shots and loss are written down.

#include "support/RunSniper.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Compares runs of the game through their dumps and report files. Each run gets a data folder of
// its own from SavedAt(), because a run may change its save and the next one has to start from the
// same state.
class ReplayScenario : public scenario::DataDirTest {
protected:
    ReplayScenario() : DataDirTest("replay") {}

    // A fresh data folder `name` with the game saved at stage row `row`.
    std::string SavedAt(const std::string& name, int row) {
        // The folder is not emptied if it already exists, so a caller who uses a name again has to
        // remove it first. Called inside the arguments of RunSniper, this finishes before the game
        // starts.
        const fs::path d = dir / name;
        fs::create_directories(d);
        const std::string write = scenario::SaveStageRowCommand(d, row);
        EXPECT_EQ(std::system(write.c_str()), 0) << write;
        return d.string();
    }

    // A file that cannot be opened gives an empty string, which the checks on its contents then
    // reject.
    static std::string Read(const fs::path& file) {
        std::ifstream in(file);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // One JSON value per line. A malformed line becomes a discarded value instead of an exception,
    // so it still counts towards the size.
    static std::vector<nlohmann::json> Lines(const fs::path& file) {
        std::vector<nlohmann::json> out;
        std::istringstream in(Read(file));
        for (std::string line; std::getline(in, line);)
            out.push_back(nlohmann::json::parse(line, nullptr, false));
        return out;
    }
};

TEST_F(ReplayScenario, ARecordedBotRunReplaysToTheSameDumpAndReport) {
    struct Case {
        int row;
        const char* stage;  // explosions and ragdolls: a chain of barrels; a mixed battle
    };
    for (const Case& c : {Case{8, "Sandbox_Chain"}, Case{12, "Sandbox_Battle"}}) {
        SCOPED_TRACE(c.stage);
        const fs::path script = dir / (std::string(c.stage) + ".json");
        // Both cases write to these same two files, so the check for a single line further down
        // relies on each run starting its report afresh.
        const fs::path played = dir / "played.jsonl", replayed = dir / "replayed.jsonl";
        // The seed has to be the same in all three runs of a case, or they would differ for
        // reasons other than the input.
        const scenario::Run first = scenario::RunSniper(
            "--headless --scene Sandbox --autoplay --seed 11 --frames 3600 "
            "--data-dir '" +
            SavedAt("first", c.row) + "' --record '" + script.string() + "' --report '" + played.string() +
            "'");
        ASSERT_EQ(first.exitCode, 0) << first.output;
        const nlohmann::json recording = nlohmann::json::parse(Read(script), nullptr, false);
        ASSERT_TRUE(recording.is_object()) << Read(script);
        std::smatch m;
        // The match `m` points into this string, so it has to be a named variable that lives as
        // long as `m` is read.
        const std::string comment = recording.value("comment", "");
        ASSERT_TRUE(std::regex_search(comment, m, std::regex("(\\d+) frames"))) << comment;
        // The bot's run may end before its 3600 frames, so the replay gets the number recorded in
        // the comment: "812 frames" gives "812". Stopping at another frame would leave a different
        // dump.
        const std::string frames = m[1];
        // With no events recorded the replay would amount to an idle run.
        ASSERT_FALSE(recording["events"].empty());

        // No --autoplay here: the recorded script has to do everything the bot did.
        const scenario::Run again =
            scenario::RunSniper("--headless --scene Sandbox --seed 11 --frames " + frames + " --data-dir '" +
                                SavedAt("again", c.row) + "' --input '" + script.string() + "' --report '" +
                                replayed.string() + "'");
        ASSERT_EQ(again.exitCode, 0) << again.output;
        // Two empty dumps would be equal as well, so there must be something to compare.
        ASSERT_TRUE(first.dump.contains("objects"));
        // Compared inside EXPECT_TRUE so that a failure does not print both dumps in full.
        EXPECT_TRUE(first.dump == again.dump) << "the replay ends in another state";
        EXPECT_EQ(Read(played), Read(replayed));
        const std::vector<nlohmann::json> report = Lines(played);
        ASSERT_EQ(report.size(), 1u) << Read(played);
        EXPECT_EQ(report[0]["stage"], c.stage);
        EXPECT_EQ(report[0]["result"], "cleared");
        ASSERT_FALSE(report[0]["shots"].empty());

        // The input is what made the run: without it the same frames end elsewhere.
        const scenario::Run idle =
            scenario::RunSniper("--headless --scene Sandbox --seed 11 --frames " + frames + " --data-dir '" +
                                SavedAt("idle", c.row) + "'");
        EXPECT_FALSE(idle.dump == first.dump);
        // SavedAt() reuses these names in the next case and does not clear them itself.
        fs::remove_all(dir / "first");
        fs::remove_all(dir / "again");
        fs::remove_all(dir / "idle");
    }
}

TEST_F(ReplayScenario, TheReportNamesEachShotAndWhyTheStageWasLost) {
    const fs::path file = dir / "report.jsonl";
    // The time-limited stage runs out before the bot clears it.
    const scenario::Run run =
        scenario::RunSniper("--headless --scene Sandbox --autoplay --frames 3600 --data-dir '" +
                                SavedAt("time", 3) + "' --report '" + file.string() + "'",
                            false);
    // Losing the stage is a normal end of the run, so the exit code is still 0.
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::vector<nlohmann::json> report = Lines(file);
    ASSERT_EQ(report.size(), 1u) << Read(file);
    const nlohmann::json& stage = report[0];
    EXPECT_EQ(stage["stage"], "Sandbox_TimeLimit");
    EXPECT_EQ(stage["result"], "failed");
    EXPECT_EQ(stage["reason"], "the time ran out");
    ASSERT_FALSE(stage["shots"].empty());
    // Starting at zero also requires the first shot's time not to be negative. Equal times are
    // allowed.
    double last = 0.0;
    for (const nlohmann::json& shot : stage["shots"]) {
        EXPECT_GE(shot["time"].get<double>(), last) << "shots in the order fired";
        last = shot["time"].get<double>();
        EXPECT_GE(shot["lockTime"].get<double>(), 0.0);
        if (shot["target"].is_null()) continue;  // a miss
        // The target is a full object path, and it must lie inside the stage being played.
        EXPECT_EQ(shot["target"].get<std::string>().rfind("Stages/Sandbox_TimeLimit/", 0), 0u) << shot.dump();
        EXPECT_GT(shot["damage"].get<int>(), 0) << shot.dump();
        // Doubling a whole number always gives an even one, 7 becoming 14, so an odd figure shows
        // that the double was not applied. The base damage itself is not in the report fields read
        // here.
        if (shot["part"] == "Head") {
            EXPECT_EQ(shot["damage"].get<int>() % 2, 0) << "a head shot deals double";
        }
    }
}

TEST_F(ReplayScenario, AFileThatCannotBeWrittenIsRefusedBeforeTheRun) {
    // The folder "no such folder" is never created under `dir`, so neither flag can open its file.
    // The message has to begin with the flag, which tells the user which of the two paths is
    // wrong.
    for (const char* flag : {"--record", "--report"}) {
        SCOPED_TRACE(flag);
        const scenario::Run run = scenario::RunSniper(std::string("--headless --frames 1 ") + flag + " '" +
                                                          (dir / "no such folder" / "x.json").string() + "'",
                                                      false);
        EXPECT_EQ(run.exitCode, 2) << run.output;
        EXPECT_NE(run.output.find(std::string(flag) + ": the folder"), std::string::npos) << run.output;
    }
}

// --autoplay-stages: one process goes from stage to stage through the result screen, claiming a
// win and replaying a loss, a line for each stage.
TEST_F(ReplayScenario, TheBotGoesOnThroughTheResultScreenForTheStagesAskedFor) {
    const scenario::Run run = scenario::RunSniper(
        "--headless --autoplay --autoplay-stages 4 --ads fill=0 --frames 20000 "
        "--data-dir '" +
            SavedAt("on", 1) + "'",
        false);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // Filled together from the same lines, so equal positions in the two lists belong to the same
    // stage.
    std::vector<std::string> stages, results;
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("{\"stage\":", 0) == 0) {
            const nlohmann::json r = nlohmann::json::parse(line, nullptr, false);
            stages.push_back(r.value("stage", ""));
            results.push_back(r.value("result", ""));
        }
    // Two wins move on; the time-limited stage is lost and replayed.
    EXPECT_EQ(stages, (std::vector<std::string>{"Sandbox_AllEnemy", "Sandbox_VIP", "Sandbox_TimeLimit",
                                                "Sandbox_TimeLimit"}))
        << run.output;
    // Four lines for three different stages: the replayed loss counts towards the four stages
    // asked for.
    EXPECT_EQ(results, (std::vector<std::string>{"cleared", "cleared", "failed", "failed"}));
    // Zero stages is refused as a bad argument, with the same exit code 2 as a file that cannot be
    // written.
    const scenario::Run refused = scenario::RunSniper("--headless --autoplay --autoplay-stages 0", false);
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_NE(refused.output.find("--autoplay-stages"), std::string::npos) << refused.output;
}

}  // namespace
