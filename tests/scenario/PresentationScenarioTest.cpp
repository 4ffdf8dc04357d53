// The HUD, effects and finale in whole headless plays of the Sandbox, checked through the dump.

#include "support/RunSniper.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Run() saves the stage row and plays an input script over it for a set number of frames; the
// tests then read the end state from the dump.
class PresentationScenario : public scenario::DataDirTest {
protected:
    PresentationScenario() : DataDirTest("presentation") {}

    // The row reaches the game through the save, because the command line names only the scene.
    // Writing it anew on every call also lets a test run the same row twice from the same stage.
    scenario::Run Run(int row, const std::string& script, int frames) {
        SaveRow(row);
        return scenario::RunSniper("--headless --scene Sandbox --frames " + std::to_string(frames) +
                                   " --data-dir '" + dir.string() + "' --input '" + script + "'");
    }
    // Callers keep the run in a named variable, so the dump outlives the reference they read from.
    static const nlohmann::json& Component(const nlohmann::json& dump, const std::string& path,
                                           const std::string& type) {
        return scenario::FindComponent(dump, path, type);
    }
};

TEST_F(PresentationScenario, TheBusiestStagePlaysToItsFinaleWithoutAnyPoolRunningDry) {
    // The budget comes to 450 + 300 + 20 = 770 frames.
    const scenario::Run run =
        Run(12, std::string(SNIPER_ASSETS_DIR) + "/input/sandbox_battle.json", 450 + 5 * 60 + 20);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    int widgetPools = 0, particlePools = 0;
    for (const nlohmann::json& o : run.dump["objects"])
        for (const nlohmann::json& c : o["components"]) {
            const bool widget = c["type"] == "UIPrefabPooler", particle = c["type"] == "ParticlePooler";
            if (!widget && !particle) continue;
            (widget ? widgetPools : particlePools) += 1;
            // Both counters must be zero in every pool found, so a pool that kept up only by
            // growing fails too.
            EXPECT_EQ(c["misses"], 0) << o["path"];
            EXPECT_EQ(c["grown"], 0) << o["path"];
        }
    // Four kinds of widget and seven word pools make 11. The exact counts also keep the loop above
    // from passing because it found no pools.
    EXPECT_EQ(widgetPools, 11) << "HP bars, box bars, damage numbers, coins and seven word pools";
    EXPECT_EQ(particlePools, 13);
    EXPECT_EQ(Component(run.dump, "GameManager/GameUI", "GameUI")["resultShown"], 1);
    EXPECT_FALSE(
        Component(run.dump, "Presentation", "LastDanceManager")["dancePlayed"].get<std::string>().empty())
        << "the finale danced";
}

TEST_F(PresentationScenario, TheIntroClosesOnTheFirstTouch) {
    const std::filesystem::path script = dir / "touch.json";
    std::ofstream(script) << R"({"events": [{"frame": 20, "type": "tap", "x": 270, "y": 300}]})";
    // The tap falls on frame 20, so the run of 15 frames ends before it and the run of 60 after
    // it. The same checks then cover both sides, with every expectation turned round by `touched`.
    for (int frames : {15, 60}) {
        SCOPED_TRACE(frames);
        const scenario::Run run = Run(2, script.string(), frames);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const bool touched = frames > 20;
        EXPECT_EQ(Component(run.dump, "GameManager", "GameManager")["isFirstTouch"], touched);
        EXPECT_EQ(Component(run.dump, "GameManager/GameUI", "GameUI")["introShown"], !touched);
        const nlohmann::json* area = scenario::FindObject(run.dump, "GameManager/GameUI/TouchToPlay");
        ASSERT_NE(area, nullptr);
        EXPECT_EQ((*area)["active"], !touched);
        const nlohmann::json* bullets =
            scenario::FindObject(run.dump, "GameManager/GameUI/Bottom/BulletFrame");
        ASSERT_NE(bullets, nullptr);
        EXPECT_EQ((*bullets)["active"], touched);
    }
}

}  // namespace
