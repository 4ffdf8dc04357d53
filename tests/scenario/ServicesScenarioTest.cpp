// A Sandbox stage played headless with the ad stand-ins at full and at no fill: the stage ends
// the same way, every ad request comes back to its caller, and the analytics file holds the
// stage's events. F7 and F8 ask for an interstitial and a rewarded ad as the game's screens do.

#include "support/RunSniper.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

class ServicesScenario : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("services-scenario-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        // Row 1: every enemy must die; its script wins the stage.
        const std::string save = (dir / "StageSaveDatas.data").string();
        const std::string write =
            std::string(
                "echo '{\"class\":\"tovelKit.StageSaveDatas\",\"fields\":{\"rankStage\":1,"
                "\"sceneStage\":1}}' | '") +
            SAVETOOL + "' write '" + save + "'";
        ASSERT_EQ(std::system(write.c_str()), 0) << write;
        nlohmann::json script = nlohmann::json::parse(
            std::ifstream(std::string(SNIPER_ASSETS_DIR) + "/input/sandbox_allenemy.json"));
        script["events"].push_back({{"frame", 120}, {"type", "key"}, {"key", "f7"}, {"action", "press"}});
        script["events"].push_back({{"frame", 130}, {"type", "key"}, {"key", "f8"}, {"action", "press"}});
        std::ofstream(dir / "input.json") << script.dump();
    }
    void TearDown() override { fs::remove_all(dir); }

    scenario::Run Play(const std::string& ads, int frames) {
        return scenario::RunSniper(
            "--headless --scene Sandbox --frames " + std::to_string(frames) + " --data-dir '" + dir.string() +
            "' --input '" + (dir / "input.json").string() + "'" + (ads.empty() ? "" : " --ads " + ads));
    }
    static const nlohmann::json& Component(const nlohmann::json& dump, const std::string& path,
                                           const std::string& type) {
        static const nlohmann::json none;
        const nlohmann::json* o = scenario::FindObject(dump, path);
        if (!o) return none;
        for (const nlohmann::json& c : (*o)["components"])
            if (c.value("type", "") == type) return c;
        return none;
    }
    std::vector<nlohmann::json> Analytics() const {
        std::ifstream in(dir / "analytics.jsonl");
        std::vector<nlohmann::json> out;
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
        return out;
    }
    static bool Has(const std::vector<nlohmann::json>& events, const std::string& name,
                    const nlohmann::json& params) {
        for (const auto& e : events)
            if (e["event"] == name && e["params"] == params) return true;
        return false;
    }
    fs::path dir;
};

}  // namespace

TEST_F(ServicesScenario, WithNoAdEverReadyTheStagePlaysThroughAndEveryRequestComesBack) {
    const scenario::Run run = Play("fill=0", 600);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(Component(run.dump, "GameManager", "GameManager")["IsGameFinished"].get<bool>())
        << run.output;
    const nlohmann::json& keys = Component(run.dump, "DebugAdKeys", "DebugAdKeys");
    EXPECT_EQ(keys["interstitialsDone"], 1) << "the interstitial's continuation ran at once";
    EXPECT_EQ(keys["rewardedFlowsDone"], 1) << "the rewarded request finished";
    EXPECT_EQ(keys["rewards"], 0);
    EXPECT_FALSE(scenario::FindObject(run.dump, "AdPresenter"))
        << "no ad and no banner ever came to the screen";

    const auto events = Analytics();
    EXPECT_TRUE(Has(events, "qz_stage_table", {{"value", "StageTable"}}))
        << "the table of the remote configuration";
    EXPECT_TRUE(Has(events, "level_start", {{"Stage", 1}}));
    EXPECT_TRUE(Has(events, "level_end", {{"success", 1}}));
    EXPECT_TRUE(Has(events, "fb_mobile_level_achieved",
                    {{"fb_content_id", "stage_clear"}, {"fb_level", "1"}, {"fb_success", "success"}}));
}

TEST_F(ServicesScenario, WithAdsServedTheStageShowsABannerAnInterstitialAndPaysARewardOnce) {
    const scenario::Run run = Play("", 900);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(Component(run.dump, "GameManager", "GameManager")["IsGameFinished"].get<bool>())
        << run.output;
    const nlohmann::json& keys = Component(run.dump, "DebugAdKeys", "DebugAdKeys");
    EXPECT_EQ(keys["interstitialsDone"], 1) << run.output;
    EXPECT_EQ(keys["rewards"], 1) << "watched through: paid once";
    EXPECT_EQ(keys["rewardedFlowsDone"], 1);
    const nlohmann::json& presenter = Component(run.dump, "AdPresenter", "AdPresenterView");
    EXPECT_EQ(presenter["presented"], 2) << "the interstitial, then the rewarded ad that waited for it";
    EXPECT_EQ(presenter["watched"], 2);
    const nlohmann::json* banner = scenario::FindObject(run.dump, "AdPresenter/Banner");
    ASSERT_TRUE(banner);
    EXPECT_TRUE(banner->value("active", false)) << "the stage's banner";
}

TEST_F(ServicesScenario, ABadAdsFlagIsAUsageError) {
    const scenario::Run run = Play("fill=2", 10);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.output.find("--ads: fill"), std::string::npos) << run.output;
}
