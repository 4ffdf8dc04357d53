// The demo scene played headless by `sniper`: frame hooks, routines, tweens and scripted taps
// all show in the dump; bad flags and bad content end with their exit codes.

#include "support/RunSniper.h"

#include <gtest/gtest.h>

namespace {

using scenario::FindObject;
using scenario::RunSniper;

TEST(DemoScenario, ScriptedTapsRoutinesAndHooksShowInTheDump) {
    // The run lasts 120 steps of 1/60 s, that is 2 s of game time, and the expected values below
    // follow from that length.
    const scenario::Run run = RunSniper("--headless --scene Demo --frames 120 --input assets/input/demo.json");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const nlohmann::json& dump = run.dump;
    EXPECT_EQ(dump["frame"], 120);
    EXPECT_NEAR(dump["time"].get<double>(), 2.0, 1e-6) << "fixed 60 Hz steps in headless mode";

    const nlohmann::json* spinner = FindObject(dump, "Spinner");
    ASSERT_NE(spinner, nullptr);
    EXPECT_NEAR((*spinner)["transform"]["euler"][1].get<double>(), 90.0, 0.01) << "45 degrees a second for 2 s";

    const nlohmann::json* patrol = FindObject(dump, "Patroller");
    ASSERT_NE(patrol, nullptr);
    // Two legs and two pauses take 1.5 s, so a third leg could end at 2.0 s at the earliest and
    // isn't counted yet. Index 0 is the first component listed for the object; putting another one
    // ahead of it would break this lookup and the one for the taps.
    EXPECT_EQ((*patrol)["components"][0]["legsWalked"], 2) << "two 0.5 s legs with 0.25 s pauses fit in 2 s";

    const nlohmann::json* counter = FindObject(dump, "TapCounter");
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ((*counter)["components"][0]["taps"], 3);
    // The lamp must still be found after it is hidden, since the dump keeps inactive objects.
    const nlohmann::json* lamp = FindObject(dump, "Lamp");
    ASSERT_NE(lamp, nullptr);
    EXPECT_FALSE((*lamp)["active"].get<bool>()) << "the third tap hides the lamp";
}

TEST(DemoScenario, FailuresEndWithTheirExitCodeAndOneLine) {
    struct Case {
        const char* args;
        int exitCode;
        const char* message;
    };
    // A bad command line ends with 2, a scene or script that can't be found with 3. The message
    // has to name the culprit.
    const Case cases[] = {
        {"--headless --no-such-flag", 2, "--no-such-flag"},
        {"--headless --frames many", 2, "--frames"},
        {"--headless --scene NoSuchScene --frames 1", 3, "NoSuchScene"},
        {"--headless --scene Demo --frames 1 --input no/such/script.json", 3, "script.json"},
    };
    for (const Case& c : cases) {
        // No dump is asked for, as these runs end before there is one to read.
        const scenario::Run run = RunSniper(c.args, /*dump=*/false);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args << "\n" << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << c.args << "\n" << run.output;
    }
}

TEST(DemoScenario, StatsEndTheRunWithOneLineOfFrameTimesAndMemory) {
    const scenario::Run with = RunSniper("--headless --scene Demo --frames 30 --stats", /*dump=*/false);
    ASSERT_EQ(with.exitCode, 0) << with.output;
    const size_t at = with.output.find("stats: frames 30 | frame ms mean ");
    ASSERT_NE(at, std::string::npos) << with.output;
    // Cuts out the stats line alone, so the parts can't be matched by other output. If no newline
    // follows, the length is too large and substr stops at the end of the text.
    const std::string line = with.output.substr(at, with.output.find('\n', at) - at);
    for (const char* part : {"| logic ms mean ", "| render ms mean ", " p95 ", " p99 ", "| peak RSS "})
        EXPECT_NE(line.find(part), std::string::npos) << part << " in " << line;
    EXPECT_EQ(with.output.find("stats, last 5 s"), std::string::npos) << "headless runs print only the last line";

    // The same run without the flag shows that the line is printed only on request.
    const scenario::Run without = RunSniper("--headless --scene Demo --frames 30", /*dump=*/false);
    ASSERT_EQ(without.exitCode, 0) << without.output;
    EXPECT_EQ(without.output.find("stats:"), std::string::npos) << without.output;
}

}  // namespace
