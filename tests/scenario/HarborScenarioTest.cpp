// The Harbor battlefield, one case per stage: the scene loads, the stage passes the actor content
// check and the stage rig checks, and `sniper --autoplay` wins it with the row's weapon (the
// starting rifle unless the row names a stage weapon), headless.

#include "support/RunSniper.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UiRegistration.h"
#include "game/GameTypes.h"
#include "game/data/Stage.h"
#include "game/data/TableManager.h"
#include "game/world/ActorContentCheck.h"
#include "game/world/Enemy.h"
#include "game/world/HPBox.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace engine;

// One case of the suite. `row` is looked up in the stage table and is also the row saved before
// the bot's run. `name` has to match in four places: the table's stage name, a child of "Stages",
// the `stage` field of the report and the suffix of the test name.
struct HarborStage {
    int row;
    const char* name;
    int frames;  // the bot's time to win plus the finale, with room to spare
};

// Rows 31 to 38 go in step with Harbor_01 to Harbor_08. The frame budgets are set stage by stage
// and do not simply grow: row 36 gets 2400, less than the 2700 of row 35.
const HarborStage kStages[] = {
    {31, "Harbor_01", 1500}, {32, "Harbor_02", 1800}, {33, "Harbor_03", 2100}, {34, "Harbor_04", 2400},
    {35, "Harbor_05", 2700}, {36, "Harbor_06", 2400}, {37, "Harbor_07", 3300}, {38, "Harbor_08", 4200},
};

// Names the case in test output instead of its bytes.
void PrintTo(const HarborStage& s, std::ostream* os) { *os << s.name; }

// Starts every entry on a new indented line, so {"a", "b"} becomes "\n  a\n  b" and an empty list
// stays an empty string.
std::string Joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += "\n  " + l;
    return s;
}

// Checks a stage in two ways. CheckContent loads the scene inside the test process and inspects
// its objects, while Autoplay saves the row in the case's data folder and lets the game play it
// from the command line. The base class provides that folder as `dir` and the SaveRow helper.
class HarborScenario : public scenario::DataDirTest, public ::testing::WithParamInterface<HarborStage> {
protected:
    HarborScenario() : DataDirTest("harbor") {}

    // The scene loaded in this process with nothing run: every stage object, inactive ones too.
    static void CheckContent(const HarborStage& s) {
        // Asset root and type registration come first, because the tables and the scene are loaded
        // from those assets and types. The world is reset before loading as well as at the end: a
        // failed ASSERT returns early and skips the last reset, and the next case must not find
        // this one's objects.
        Resources::setRoot(SNIPER_ASSETS_DIR);
        RegisterGameTypes();
        ui::RegisterUiTypes();
        World::instance().reset();
        TableManager::Instance()->Initialized();
        // The run later picks its stage by row, while the checks here go by name, so the table has
        // to tie the two together.
        EXPECT_EQ(TableManager::Instance()->GetStageName(s.row), s.name);
        EXPECT_EQ(TableManager::Instance()->GetStageScene(s.row), "Harbor");
        SceneManager::instance().LoadSceneNow("Harbor");

        // A failed ASSERT leaves just this function, so the test body still goes on to the bot's
        // run.
        GameObject* stages = GameObject::Find("Stages");
        ASSERT_NE(stages, nullptr);
        GameObject* stage = nullptr;
        int named = 0;
        // The children are walked by hand so that duplicates are counted. With two children of the
        // same name `stage` would hold the later one, and `named` would be 2 and fail the check
        // below.
        for (int i = 0; i < stages->transform()->childCount(); ++i) {
            GameObject* child = stages->transform()->GetChild(i)->gameObject();
            if (child->name() == s.name) {
                stage = child;
                ++named;
            }
        }
        ASSERT_EQ(named, 1) << "one child of \"Stages\" named " << s.name;
        const Stage* rig = stage->GetComponent<Stage>();
        ASSERT_NE(rig, nullptr);
        // The list holds addresses of the seven fields, so one loop can test them without copying;
        // `*anchor` is then the field itself, tested for being set.
        for (const auto* anchor :
             {&rig->startSpot, &rig->lastDanceCameraTrans, &rig->zoomCameraTrans, &rig->attachCameraTrans,
              &rig->secondCameraTrans, &rig->battlefieldTrans, &rig->inventoryCameraTrans})
            EXPECT_TRUE(*anchor) << "a stage camera anchor is unset";
        // A box has to hang below this very stage, so a reference into a neighbouring stage of the
        // same scene fails here.
        for (const auto& box : rig->hpBoxs) {
            ASSERT_TRUE(box);
            EXPECT_TRUE(box->transform()->IsChildOf(stage->transform())) << box->gameObject()->path();
        }
        // The second call builds the failure message and runs only when the comparison fails,
        // since gtest evaluates streamed text only then.
        EXPECT_EQ(ActorContentWarnings(*stage), std::vector<std::string>{})
            << Joined(ActorContentWarnings(*stage));
        const auto enemies = stage->GetComponentsInChildren<Enemy>(true);
        // Without a lower bound a stage with no enemies would pass the tag loop below without a
        // single check.
        EXPECT_GE(enemies.size(), 1u);
        EXPECT_LE(enemies.size(), 30u) << "no stage has room for more than 30 enemies";
        for (const Enemy* e : enemies) EXPECT_EQ(e->gameObject()->tag(), "Actor") << e->gameObject()->path();
        World::instance().reset();
    }

    // The bot's single report line of a headless run on the row, and the run's own warnings.
    nlohmann::json Autoplay(const HarborStage& s, scenario::Run& run) {
        // The command line names the scene but no stage, so the row has to be in the save before
        // the game starts.
        SaveRow(s.row);
        run = scenario::RunSniper("--headless --scene Harbor --autoplay --frames " +
                                  std::to_string(s.frames) + " --data-dir '" + dir.string() + "'");
        // Stays null until a report line is found, which lets the loop notice a second one and
        // lets the caller see that none came.
        nlohmann::json report;
        std::istringstream lines(run.output);
        for (std::string line; std::getline(lines, line);) {
            // `rfind` with position 0 tests the start of the line only, so the same text further
            // along does not count.
            if (line.rfind("{\"stage\":", 0) == 0) {
                EXPECT_TRUE(report.is_null()) << "one line per stage: " << run.output;
                // With exceptions turned off a malformed line gives a discarded value, which the
                // caller's is_object() check rejects.
                report = nlohmann::json::parse(line, nullptr, false);
            }
            // The services say what the shipped settings leave off; nothing else may complain.
            const bool complaint = line.rfind("warning:", 0) == 0 || line.rfind("error:", 0) == 0;
            if (complaint && line.find("services:") == std::string::npos) ADD_FAILURE() << "logged: " << line;
        }
        return report;
    }
};

TEST_P(HarborScenario, LoadsPassesTheContentChecksAndIsWonByTheBot) {
    const HarborStage& s = GetParam();
    CheckContent(s);

    scenario::Run run;
    const nlohmann::json r = Autoplay(s, run);
    // The exit code is checked before the report, so a run that broke off fails with its output
    // and not with a puzzling field.
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_TRUE(r.is_object()) << "no report within " << s.frames << " frames:\n" << run.output;
    EXPECT_EQ(r["stage"], s.name);
    EXPECT_EQ(r["result"], "cleared") << r.dump();
    EXPECT_GE(r["hits"].get<int>(), 1);
    const std::string stagePath = std::string("Stages/") + s.name;
    const nlohmann::json* played = scenario::FindObject(run.dump, stagePath);
    ASSERT_NE(played, nullptr);
    EXPECT_TRUE((*played)["active"].get<bool>());
    for (const nlohmann::json& o : run.dump["objects"]) {
        const std::string path = o.value("path", "");
        // Keeps direct children of the stage only. "Stages/Harbor_01" has 16 characters, so the
        // search for a further slash starts at 17, the first letter of the child's name:
        // "Stages/Harbor_01/A" is kept and "Stages/Harbor_01/A/B" is skipped.
        if (path.rfind(stagePath + "/", 0) != 0 || path.find('/', stagePath.size() + 1) != std::string::npos)
            continue;
        for (const nlohmann::json& c : o["components"])
            if (c["type"] == "Enemy" || c["type"] == "FlyEnemy") {
                // The last hit may take off more than was left, so health below zero counts as
                // dead too.
                EXPECT_LE(c["health"].get<int>(), 0) << path;
            }
    }
    // The report alone does not show that the game got through its ending, so the final dump must
    // say so as well.
    EXPECT_TRUE(
        scenario::FindComponent(run.dump, "GameManager", "GameManager")["IsGameFinished"].get<bool>());
}

// gtest accepts only letters, digits and underscores in these suffixes and wants them unique, so
// the names in kStages have to keep to that.
std::string StageName(const ::testing::TestParamInfo<HarborStage>& p) { return p.param.name; }

INSTANTIATE_TEST_SUITE_P(Stages, HarborScenario, ::testing::ValuesIn(kStages), StageName);

}  // namespace
