// The Sandbox stages played headless by `sniper`: a saved game selects the stage, an input
// script presses the touch-to-play key and fires scripted shots ("aim" events) with real ray
// casts, and the dump shows how each stage ended.

#include "support/RunSniper.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using scenario::FindObject;
using scenario::RunSniper;

struct Aim {
    int frame;
    std::string target;  // under "Stages/<stage>/"
};

class SandboxScenario : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("sandbox-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Plays the stage of table row `row` for `frames` frames: the space key at frame 5 starts
    // the play, escape at `pauseFrame` (when >= 0) pauses it.
    scenario::Run Play(int row, const std::string& stage, const std::vector<Aim>& aims, int frames,
                       int pauseFrame = -1) {
        const std::string save = (dir / "StageSaveDatas.data").string();
        const std::string write = std::string("echo '{\"class\":\"tovelKit.StageSaveDatas\",\"fields\":{\"rankStage\":") +
                                  std::to_string(row) + ",\"sceneStage\":" + std::to_string(row) + "}}' | '" +
                                  SAVETOOL + "' write '" + save + "'";
        EXPECT_EQ(std::system(write.c_str()), 0) << write;

        std::string events = R"({"frame": 5, "type": "key", "key": "space", "action": "press"})";
        if (pauseFrame >= 0)
            events += R"(, {"frame": )" + std::to_string(pauseFrame) + R"(, "type": "key", "key": "escape", "action": "press"})";
        for (const Aim& a : aims)
            events += R"(, {"frame": )" + std::to_string(a.frame) + R"(, "type": "aim", "target": "Stages/)" + stage +
                      "/" + a.target + "\"}";
        const std::filesystem::path script = dir / "input.json";
        std::ofstream(script) << "{\"events\": [" << events << "]}";
        return RunSniper("--headless --scene Sandbox --frames " + std::to_string(frames) + " --data-dir '" +
                         dir.string() + "' --input '" + script.string() + "'");
    }

    static const nlohmann::json& Component(const nlohmann::json& dump, const std::string& path, const std::string& type) {
        static const nlohmann::json none;
        const nlohmann::json* o = FindObject(dump, path);
        if (!o) return none;
        for (const nlohmann::json& c : (*o)["components"])
            if (c.value("type", "") == type) return c;
        return none;
    }
    static bool Active(const nlohmann::json& dump, const std::string& path) {
        const nlohmann::json* o = FindObject(dump, path);
        return o && (*o)["active"].get<bool>();
    }
    // -1 while no result is shown, 0 failure, 1 success.
    static int Result(const nlohmann::json& dump) {
        const nlohmann::json& ui = Component(dump, "GameManager/GameUI", "GameUI");
        return ui.is_null() ? -2 : ui["resultShown"].get<int>();
    }

    std::filesystem::path dir;
};

TEST_F(SandboxScenario, TheStageIsWonOnlyOnceTheLastEnemyDies) {
    struct Case {
        std::vector<Aim> aims;
        int result;
    };
    const Case cases[] = {
        {{{30, "Zombie A/Head"}}, -1},
        {{{30, "Zombie A/Head"}, {60, "Zombie B"}}, 1},
    };
    for (const Case& c : cases) {
        const scenario::Run run = Play(13, "Sandbox_AllEnemy", c.aims, 240);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(Result(run.dump), c.result) << run.output;
        EXPECT_EQ(Component(run.dump, "GameManager", "GameManager")["IsGameFinished"].get<bool>(), c.result == 1);
        EXPECT_LE(Component(run.dump, "Stages/Sandbox_AllEnemy/Zombie A", "Enemy")["health"].get<int>(), 0);
        EXPECT_EQ(Component(run.dump, "GameManager", "GameManager")["GameResultHeadShotCount"], 1);
    }
}

TEST_F(SandboxScenario, ABarrelThatKillsTheVipFailsTheStage) {
    const scenario::Run run = Play(14, "Sandbox_VIP", {{30, "Barrel"}}, 180);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_LE(Component(run.dump, "Stages/Sandbox_VIP/VIP", "NPC")["health"].get<int>(), 0);
    EXPECT_GT(Component(run.dump, "Stages/Sandbox_VIP/Bandit", "Enemy")["health"].get<int>(), 0);
    EXPECT_EQ(Result(run.dump), 0) << run.output;
}

TEST_F(SandboxScenario, TheTimeLimitFailsTheStageWhilePaused) {
    const scenario::Run run = Play(15, "Sandbox_TimeLimit", {}, 200, /*pauseFrame=*/20);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const nlohmann::json& gm = Component(run.dump, "GameManager", "GameManager");
    EXPECT_TRUE(gm["isPaused"].get<bool>());
    EXPECT_TRUE(gm["IsGameFinished"].get<bool>());
    EXPECT_EQ(Result(run.dump), 0) << run.output;
    EXPECT_GT(Component(run.dump, "Stages/Sandbox_TimeLimit/Skeleton", "Enemy")["health"].get<int>(), 0);
}

TEST_F(SandboxScenario, LateActorsSpawnOnTheirDelaysAfterTheFirstTouch) {
    struct Case {
        int frames;
        bool first, second, third;
    };
    for (const Case c : {Case{60, true, false, false}, Case{150, true, true, false}, Case{240, true, true, true}}) {
        const scenario::Run run = Play(16, "Sandbox_Spawn", {}, c.frames);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(Active(run.dump, "Stages/Sandbox_Spawn/Goblin 1"), c.first) << c.frames;
        EXPECT_EQ(Active(run.dump, "Stages/Sandbox_Spawn/Goblin 2"), c.second) << c.frames;
        EXPECT_EQ(Active(run.dump, "Stages/Sandbox_Spawn/Goblin 3"), c.third) << c.frames;
    }
}

TEST_F(SandboxScenario, TheSecondEmptyShotMakesTheEnemiesTwiceAsFast) {
    struct Case {
        int misses;
        double speed;
    };
    for (const Case c : {Case{1, 1.0}, Case{2, 2.0}, Case{3, 2.0}}) {
        std::vector<Aim> aims;
        for (int i = 0; i < c.misses; ++i) aims.push_back({30 + 10 * i, "Sky"});
        const scenario::Run run = Play(17, "Sandbox_Berserk", aims, 90);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_DOUBLE_EQ(Component(run.dump, "Stages/Sandbox_Berserk/Punk 1", "Enemy")["speed"].get<double>(), c.speed);
        EXPECT_DOUBLE_EQ(Component(run.dump, "Stages/Sandbox_Berserk/Punk 2", "Enemy")["speed"].get<double>(), c.speed);
        EXPECT_EQ(Component(run.dump, "GameManager", "GameManager")["currentBerserkCount"], c.misses);
    }
}

TEST_F(SandboxScenario, AStageRowWithoutItsStageObjectLeavesEveryStageInactive) {
    const scenario::Run run = Play(1, "none", {}, 10);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("no child of \"Stages\" is named \"City_01\""), std::string::npos) << run.output;
    for (const char* s : {"Sandbox_AllEnemy", "Sandbox_VIP", "Sandbox_TimeLimit", "Sandbox_Spawn", "Sandbox_Berserk"})
        EXPECT_FALSE(Active(run.dump, std::string("Stages/") + s)) << s;
}

}  // namespace
