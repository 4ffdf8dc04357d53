// `sniper --autoplay` on the Sandbox stages: the bot plays through the player's input only and
// reports each stage's end as one JSON line on standard output.

#include "support/RunSniper.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

namespace {

class AutoplayScenario : public scenario::DataDirTest {
protected:
    AutoplayScenario() : DataDirTest("autoplay") {}

    // The bot's line of a run on stage row `row` (0: a fresh data folder).
    nlohmann::json Autoplay(int row, int frames) {
        if (row > 0) SaveRow(row);
        std::string args = "--headless --scene Sandbox --autoplay --data-dir '" + dir.string() + "'";
        if (frames > 0) args += " --frames " + std::to_string(frames);
        const scenario::Run run = scenario::RunSniper(args, false);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        std::istringstream lines(run.output);
        nlohmann::json report;
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("{\"stage\":", 0) == 0) {
                EXPECT_TRUE(report.is_null()) << "one line per stage: " << run.output;
                report = nlohmann::json::parse(line, nullptr, false);
            }
        EXPECT_FALSE(report.is_null()) << run.output;
        return report;
    }
};

TEST_F(AutoplayScenario, AFreshPlayerWinsTheFirstStageWithinTheDefaultRun) {
    const nlohmann::json r = Autoplay(0, 0);
    ASSERT_TRUE(r.is_object());
    EXPECT_EQ(r["stage"], "Sandbox_AllEnemy");
    EXPECT_EQ(r["result"], "cleared");
    EXPECT_GE(r["shots"].get<int>(), 2);
    EXPECT_GE(r["hits"].get<int>(), 2);
    EXPECT_LE(r["hits"].get<int>(), r["shots"].get<int>());
    EXPECT_GT(r["seconds"].get<double>(), 0.0);
    EXPECT_GE(r["headShots"].get<int>(), 0);
}

}  // namespace
