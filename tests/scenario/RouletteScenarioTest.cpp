// The roulette bonus stages (rows 21, 30, 39 of the stage table, scene "Roulette"), played
// headless: by a script that shoots two slots and then misses, and by the autoplay bot.

#include "support/RunSniper.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

namespace {

using scenario::FindObject;

// Play() saves a row in a folder private to the process and runs the Roulette scene on it;
// Component() and Text() then look things up in the final dump. The folder lasts for the whole
// test, so several plays within one test share it and only the stage row is written again before
// each.
class RouletteScenario : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("roulette-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // A failed save is reported with EXPECT, because ASSERT cannot be used in a function that
    // returns a value.
    scenario::Run Play(int row, const std::string& extra) {
        const std::string save = scenario::SaveStageRowCommand(dir, row);
        EXPECT_EQ(std::system(save.c_str()), 0) << save;
        return scenario::RunSniper("--headless --scene Roulette --data-dir '" + dir.string() + "' " + extra);
    }

    // Null when either the object or the component is not in the dump. The pointer leads into
    // `dump`, so the run has to be kept for as long as it is used.
    static const nlohmann::json* Component(const nlohmann::json& dump, const std::string& path,
                                           const char* type) {
        const nlohmann::json* o = FindObject(dump, path);
        if (!o) return nullptr;
        for (const nlohmann::json& c : (*o)["components"])
            if (c.value("type", "") == type) return &c;
        return nullptr;
    }
    static std::string Text(const nlohmann::json& dump, const std::string& path) {
        const nlohmann::json* t = Component(dump, path, "Text");
        return t ? t->value("text", "") : std::string("(no text at ") + path + ")";
    }

    std::filesystem::path dir;
};

TEST_F(RouletteScenario, TheMagazineEndsTheStageAndTheHitSlotsArePaidAsTheBonus) {
    const scenario::Run run = Play(21, "--input assets/input/roulette_magazine.json --frames 1700");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const nlohmann::json* stage = Component(run.dump, "Stages/Roulette_01/RouletteStage", "RouletteStage");
    const nlohmann::json* rig = Component(run.dump, "PlayerRig", "GameControlShot");
    const nlohmann::json* gm = Component(run.dump, "GameManager", "GameManager");
    // All three are dereferenced from here on, so a single null has to end the test.
    ASSERT_TRUE(stage && rig && gm);
    EXPECT_TRUE((*stage)["finished"].get<bool>());
    EXPECT_EQ((*gm)["lastGameResult"], 1);
    // Twelve aims were scripted; the shots stop with the magazine, each one counted once.
    const int shots = (*rig)["shotCount"];
    EXPECT_LT(shots, 12);
    // The rig counts the shots it fires and the stage counts them on its own, so a shot counted
    // twice or lost by the stage shows up here.
    EXPECT_EQ((*stage)["shotCount"], shots);
    EXPECT_EQ((*rig)["hitTestCount"], shots) << "the last shot's cast ran before the stage ended";

    int paid = 0, hit = 0;
    // Values are stored as strings, in the order of the slot numbers, so index i is the prize of
    // "Slot i".
    const nlohmann::json& values = (*stage)["pointsSelected"];
    ASSERT_EQ(values.size(), 8u);
    for (int i = 0; i < 8; ++i) {
        const std::string slot = "Stages/Roulette_01/Wheel/Slot " + std::to_string(i);
        const nlohmann::json* o = Component(run.dump, slot, "RouletteObject");
        ASSERT_TRUE(o) << slot;
        const bool isHit = (*o)["health"].get<int>() <= 0;
        // The script hits slots 0 and 3. The others are checked as well, so a stray hit fails even
        // if the sum happened to fit.
        EXPECT_EQ(isHit, i == 0 || i == 3) << slot;
        const nlohmann::json* value = FindObject(run.dump, slot + "/Value");
        ASSERT_TRUE(value);
        EXPECT_EQ((*value)["active"].get<bool>(), !isHit) << "a paid slot's value is taken off it";
        if (isHit) {
            ++hit;
            // Adds up the prizes from the stage's own list, giving a total that does not depend on
            // what the screens show.
            paid += std::stoi(values[static_cast<size_t>(i)].get<std::string>());
        }
    }
    EXPECT_EQ(hit, 2);
    // The same total must stand on the result row and on the gold counter, where it follows a plus
    // sign: prizes of 50 and 100 read "150" and "+ 150".
    EXPECT_EQ(Text(run.dump, "Canvas/ResultUI/Succeed/RowBonus/Value"), std::to_string(paid));
    EXPECT_EQ(Text(run.dump, "Canvas/RouletteGold/Text"), "+ " + std::to_string(paid));
}

TEST_F(RouletteScenario, TheBotWinsEveryRouletteStage) {
    // Row and name have to agree, since the row chooses the stage and the name is expected in the
    // report and in the object path.
    const struct {
        int row;
        const char* stage;
    } cases[] = {{21, "Roulette_01"}, {30, "Roulette_02"}, {39, "Roulette_03"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stage);
        const scenario::Run run = Play(c.row, "--autoplay --frames 3600");
        ASSERT_EQ(run.exitCode, 0) << run.output;
        // Left null when no report line is printed, for instance when the frames run out first,
        // and is_object() below then fails with the output.
        nlohmann::json report;
        std::istringstream lines(run.output);
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("{\"stage\":", 0) == 0) report = nlohmann::json::parse(line, nullptr, false);
        ASSERT_TRUE(report.is_object()) << run.output;
        EXPECT_EQ(report["stage"], c.stage);
        EXPECT_EQ(report["result"], "cleared");
        EXPECT_GE(report["hits"].get<int>(), 3) << report.dump();
        const nlohmann::json* stage =
            Component(run.dump, std::string("Stages/") + c.stage + "/RouletteStage", "RouletteStage");
        ASSERT_TRUE(stage);
        EXPECT_TRUE((*stage)["finished"].get<bool>());
    }
}

}  // namespace

// Stands outside the unnamed namespace but can still use the fixture, because such names stay
// visible to the rest of the same source file.
TEST_F(RouletteScenario, TheResultSpinPaysTheSlotUnderTheArrowOnceAndOpensTheClaim) {
    // The spin button is pressed twice; the wheel turns once.
    const scenario::Run run = Play(21, "--input assets/input/roulette_spin.json --frames 2100");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::string panel = "Canvas/ResultUI/Succeed/Spin";
    const nlohmann::json* spin = Component(run.dump, panel, "Roulette");
    const nlohmann::json* arrow = FindObject(run.dump, panel + "/Arrow");
    ASSERT_TRUE(spin && arrow);
    // Pressed once and come to rest. The positions below are read from the final dump, so they
    // name the winning slot only if the wheel has stopped turning.
    EXPECT_TRUE((*spin)["oneClick"].get<bool>());
    EXPECT_FALSE((*spin)["isSpin"].get<bool>());
    EXPECT_LE((*spin)["velocity"].get<double>(), 0.01);

    // The slot nearest the arrow is the one that stopped under it.
    const auto at = [](const nlohmann::json& o) {
        // Depth is left out: the distance that matters is the one seen on the screen plane.
        const nlohmann::json& p = o["transform"]["worldPosition"];
        return std::pair<double, double>{p[0].get<double>(), p[1].get<double>()};
    };
    const auto [ax, ay] = at(*arrow);
    int nearest = -1;
    // Starts far above the distances expected here, so the first slot replaces it. Squared
    // distances are enough to find the smallest: offsets (3, 4) give 25 and lose to (0, 2) with 4.
    // On a tie the lower slot number stays.
    double best = 1e9;
    for (int i = 0; i < 8; ++i) {
        const nlohmann::json* s = FindObject(run.dump, panel + "/Wheel/Slot" + std::to_string(i));
        ASSERT_TRUE(s);
        const auto [x, y] = at(*s);
        const double d = (x - ax) * (x - ax) + (y - ay) * (y - ay);
        // The comma joins both assignments into one statement, so the index changes only together
        // with the distance.
        if (d < best) best = d, nearest = i;
    }
    // Worked out here from positions alone, then compared with the slot the game chose.
    EXPECT_EQ((*spin)["nearIndex"], nearest);
    // The text on the slot is the reference for the next two payments checked: the panel's "Won"
    // value and the gold in the save.
    const std::string won = Text(run.dump, panel + "/Wheel/Slot" + std::to_string(nearest) + "/Text_Reward");
    EXPECT_EQ(Text(run.dump, panel + "/Won/Value"), won);
    const nlohmann::json* claim = FindObject(run.dump, "Canvas/ResultUI/Succeed/Claim");
    ASSERT_TRUE(claim);
    EXPECT_EQ((*claim)["transform"]["scale"][0], 1.0) << "the claim button popped after the spin";

    // Paid into the balance at once, and once; the stage's own coins wait for the claim.
    const std::string dumpSave =
        std::string("'") + SAVETOOL + "' dump '" + (dir / "GameOptionSettings.data").string() + "' 2>&1";
    // The tool's error output is sent into the same pipe, so a failure leaves its message in
    // `out`, where it does not parse as an object and is printed by the ASSERT. If the pipe cannot
    // be opened `out` stays empty and fails the same way.
    std::string out;
    if (FILE* pipe = ::popen(dumpSave.c_str(), "r")) {
        char buffer[4096];
        // The buffer has no closing zero, so exactly the `n` bytes read are appended; a read of 0
        // ends the loop.
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
        ::pclose(pipe);
    }
    const nlohmann::json options = nlohmann::json::parse(out, nullptr, false);
    ASSERT_TRUE(options.is_object()) << out;
    // An exact match rules out both a second payment and the stage's coins being added early: a
    // prize of 50 paid twice would leave 100.
    EXPECT_EQ(options["fields"]["gold"], std::stoi(won));
    EXPECT_EQ(options["fields"]["headShotCount"], 0);
}
