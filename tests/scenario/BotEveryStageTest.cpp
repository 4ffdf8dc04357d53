// `sniper --autoplay` on every row of the stage table, one test case per row so ctest runs them in
// parallel, headless, from a saved game at that row, with the weapon the row gives a fresh player.
//
// What each row is expected to end in is kept in one place, tests/scenario/BotStages.csv
// (Key,Stage,Expect):
//   win            the bot must clear it; a missing scene fails naming the file
//   scripted-loss  a stage whose rule is lost by design; the bot must still play it to its end
//   pending        the scene is being authored elsewhere: skipped, naming the missing file, while
//                  it is missing; once it exists the bot must clear it (then mark it "win")
// A table row without an expectation, or an expectation for no row, fails.
//
// The bot also plays two stages with one weapon of each kind in the catalogue (--weapon).

#include "support/RunSniper.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::filesystem::path kAssets = SNIPER_ASSETS_DIR;
const std::filesystem::path kExpectations =
    std::filesystem::path(SNIPER_TESTS_DIR) / "scenario/BotStages.csv";
// 60 s of play: the longest stage takes the bot about 20 s with the slowest weapon.
constexpr int kFrames = 3600;

std::vector<std::string> SplitCsvLine(const std::string& line) {
    std::vector<std::string> cells;
    std::string cell;
    std::istringstream in(line);
    while (std::getline(in, cell, ',')) {
        if (!cell.empty() && cell.back() == '\r') cell.pop_back();
        cells.push_back(cell);
    }
    return cells;
}

// The rows of a CSV file with a header, as maps from column name to cell.
std::vector<std::map<std::string, std::string>> ReadCsv(const std::filesystem::path& file) {
    std::vector<std::map<std::string, std::string>> rows;
    std::ifstream in(file);
    std::string line;
    if (!std::getline(in, line)) return rows;
    const std::vector<std::string> header = SplitCsvLine(line);
    while (std::getline(in, line)) {
        if (line.empty() || line == "\r") continue;
        const std::vector<std::string> cells = SplitCsvLine(line);
        std::map<std::string, std::string> row;
        for (size_t i = 0; i < header.size() && i < cells.size(); ++i) row[header[i]] = cells[i];
        rows.push_back(std::move(row));
    }
    return rows;
}

// A name fit for a test or a folder.
std::string Sanitised(std::string name) {
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

struct StageRow {
    int key = 0;
    std::string stage, scene;
};

void PrintTo(const StageRow& r, std::ostream* os) { *os << "row " << r.key << " " << r.stage; }

std::vector<StageRow> TableRows() {
    std::vector<StageRow> rows;
    for (auto& r : ReadCsv(kAssets / "text/StageTable.csv"))
        rows.push_back({std::atoi(r["Key"].c_str()), r["Stage"], r["scene"]});
    return rows;
}

struct Expectation {
    std::string stage, expect;
};

std::map<int, Expectation> Expectations() {
    std::map<int, Expectation> out;
    for (auto& r : ReadCsv(kExpectations)) out[std::atoi(r["Key"].c_str())] = {r["Stage"], r["Expect"]};
    return out;
}

// The bot's one line for the stage it played, or null (with the run's output in `output`).
nlohmann::json Autoplay(const std::filesystem::path& dir, int row, const std::string& scene,
                        const std::string& extra, std::string& output) {
    const std::string save = scenario::SaveStageRowCommand(dir, row);
    if (std::system(save.c_str()) != 0) {
        output = "cannot save a game at row " + std::to_string(row) + ": " + save;
        return {};
    }
    const scenario::Run run =
        scenario::RunSniper("--headless --autoplay --scene " + scene + " --data-dir '" + dir.string() +
                                "' --frames " + std::to_string(kFrames) + " " + extra,
                            false);
    output = "exit " + std::to_string(run.exitCode) + ":\n" + run.output;
    std::istringstream lines(run.output);
    nlohmann::json report;
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("{\"stage\":", 0) == 0) report = nlohmann::json::parse(line, nullptr, false);
    return report;
}

class BotEveryStage : public scenario::DataDirTest, public ::testing::WithParamInterface<StageRow> {
protected:
    BotEveryStage() : DataDirTest("bot-stage-" + std::to_string(GetParam().key)) {}
};

TEST_P(BotEveryStage, EndsAsExpected) {
    const StageRow& row = GetParam();
    const std::string name = "row " + std::to_string(row.key) + " " + row.stage;
    const std::map<int, Expectation> expectations = Expectations();
    const auto found = expectations.find(row.key);
    ASSERT_NE(found, expectations.end()) << name << ": no expectation in " << kExpectations.string();
    const Expectation& e = found->second;
    ASSERT_EQ(e.stage, row.stage) << name << ": " << kExpectations.string() << " names it " << e.stage;
    ASSERT_TRUE(e.expect == "win" || e.expect == "scripted-loss" || e.expect == "pending")
        << name << ": unknown expectation \"" << e.expect << "\"";

    const std::filesystem::path scene = kAssets / "scenes" / (row.scene + ".scene.json");
    if (!std::filesystem::exists(scene)) {
        if (e.expect == "pending") GTEST_SKIP() << name << ": pending, no scene file " << scene.string();
        FAIL() << name << ": the scene file " << scene.string() << " is missing";
    }

    std::string output;
    const nlohmann::json r = Autoplay(dir, row.key, row.scene, "", output);
    ASSERT_TRUE(r.is_object()) << name << ": the bot never finished the stage within " << kFrames
                               << " frames\n"
                               << output;
    EXPECT_EQ(r.value("stage", ""), row.stage) << name << ": the bot played another stage";
    const int shots = r.value("shots", -1), hits = r.value("hits", -1);
    EXPECT_GE(hits, 0) << r.dump();
    EXPECT_LE(hits, shots) << r.dump();
    if (e.expect == "scripted-loss") {
        EXPECT_EQ(r.value("result", ""), "failed") << name << " is lost by design; " << r.dump();
    } else {
        EXPECT_EQ(r.value("result", ""), "cleared")
            << name << (e.expect == "pending" ? " (still pending in " + kExpectations.string() + ")" : "")
            << ": the bot cannot win it: " << r.dump();
        EXPECT_GE(shots, 1) << r.dump();
    }
}

std::string RowName(const ::testing::TestParamInfo<StageRow>& info) {
    std::string key = std::to_string(info.param.key);
    if (key.size() < 2) key = "0" + key;
    return "Row" + key + "_" + Sanitised(info.param.stage);
}

INSTANTIATE_TEST_SUITE_P(StageTable, BotEveryStage, ::testing::ValuesIn(TableRows()), RowName);

TEST(BotStageList, CoversTheStageTableAndNothingElse) {
    const std::vector<StageRow> rows = TableRows();
    ASSERT_FALSE(rows.empty()) << "no rows read from " << (kAssets / "text/StageTable.csv").string();
    std::set<int> keys;
    for (const StageRow& r : rows) keys.insert(r.key);
    const std::map<int, Expectation> expectations = Expectations();
    ASSERT_FALSE(expectations.empty()) << "no expectations read from " << kExpectations.string();
    for (const auto& [key, e] : expectations)
        EXPECT_TRUE(keys.count(key)) << kExpectations.string() << ": row " << key << " " << e.stage
                                     << " is not in the stage table";
}

// One weapon of each kind, the first of its kind in the catalogue.
std::vector<std::string> OneWeaponPerKind() {
    std::ifstream in(kAssets / "items/weapons.json");
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    std::vector<std::string> names;
    std::set<std::string> kinds;
    if (doc.is_object() && doc.contains("items"))
        for (const nlohmann::json& item : doc["items"])
            if (kinds.insert(item.value("kind", "")).second) names.push_back(item.value("name", ""));
    return names;
}

class BotWeaponKinds : public scenario::DataDirTest, public ::testing::WithParamInterface<std::string> {
protected:
    BotWeaponKinds() : DataDirTest("bot-weapon-" + Sanitised(GetParam())) {}
};

TEST_P(BotWeaponKinds, WinsStagesOfSpawnsAndDrones) {
    // Enemies that appear late and a parachutist; drones over two walkers.
    for (const auto& [row, stage] : {std::pair{4, "Sandbox_Spawn"}, std::pair{11, "Sandbox_Drones"}}) {
        SCOPED_TRACE(stage);
        std::string output;
        const nlohmann::json r = Autoplay(dir, row, "Sandbox", "--weapon '" + GetParam() + "'", output);
        ASSERT_TRUE(r.is_object()) << GetParam() << " on " << stage << ": no end within " << kFrames
                                   << " frames\n"
                                   << output;
        EXPECT_EQ(r.value("result", ""), "cleared") << GetParam() << " on " << stage << ": " << r.dump();
        EXPECT_GE(r.value("hits", 0), 1) << r.dump();
    }
}

std::string WeaponName(const ::testing::TestParamInfo<std::string>& info) { return Sanitised(info.param); }

INSTANTIATE_TEST_SUITE_P(Catalogue, BotWeaponKinds, ::testing::ValuesIn(OneWeaponPerKind()), WeaponName);

TEST(BotWeaponKindList, HoldsEveryKindOfTheCatalogue) {
    // Sniper, rifle, pistol, minigun and rocket launcher at least.
    EXPECT_GE(OneWeaponPerKind().size(), 5u);
}

class BotWeaponFlag : public scenario::DataDirTest {
protected:
    BotWeaponFlag() : DataDirTest("bot-weapon-flag") {}
};

TEST_F(BotWeaponFlag, AnUnknownWeaponIsRefusedByName) {
    const scenario::Run run = scenario::RunSniper(
        "--headless --autoplay --scene Sandbox --weapon Nonesuch --data-dir '" + dir.string() + "'", false);
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("\"Nonesuch\""), std::string::npos) << run.output;
}

}  // namespace
