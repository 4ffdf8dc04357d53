// The City battlefield, one case per stage row: the stage comes up from a saved game in process
// and its characters pass the content check, then `sniper --autoplay` wins it, headless, with the
// player's own weapon.

#include "support/RunSniper.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UiRegistration.h"
#include "game/GameTypes.h"
#include "game/data/Stage.h"
#include "game/data/TableManager.h"
#include "game/stage/GameManager.h"
#include "game/world/ActorContentCheck.h"
#include "game/world/HPBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace engine;

struct CityRow {
    int row;
    const char* stage;
    int frames;  // the bot's slowest win over several seeds, with room to spare; the run ends at its report
};

void PrintTo(const CityRow& r, std::ostream* os) { *os << r.stage; }

const CityRow kRows[] = {{13, "City_01", 1200}, {14, "City_02", 1200}, {15, "City_03", 1800},
                         {16, "City_04", 1500}, {17, "City_05", 1800}, {18, "City_06", 1500},
                         {19, "City_07", 2400}, {20, "City_08", 4200}};

class CityStage : public scenario::DataDirTest, public ::testing::WithParamInterface<CityRow> {
protected:
    CityStage() : DataDirTest("city") {}

    void TearDown() override {
        World::instance().reset();
        DataDirTest::TearDown();
    }

    // The City, started from the game saved in the data folder, after its first frame.
    static GameManager* Load() {
        World::instance().reset();
        SceneManager::instance().LoadSceneNow("City");
        World::instance().RunFrame(1.0 / 60.0);
        return GameManager::Instance.get();
    }

    template <class T>
    static bool Lists(const std::vector<Ref<T>>& list, const T* item) {
        return std::any_of(list.begin(), list.end(), [item](const Ref<T>& r) { return r.get() == item; });
    }

    // The bot's line from a headless run of `row`.
    nlohmann::json Autoplay(int row, int frames) {
        SaveRow(row);
        const scenario::Run run =
            scenario::RunSniper("--headless --scene City --autoplay --frames " + std::to_string(frames) +
                                    " --data-dir '" + dir.string() + "'",
                                false);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        std::istringstream lines(run.output);
        nlohmann::json report;
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("{\"stage\":", 0) == 0) report = nlohmann::json::parse(line, nullptr, false);
        EXPECT_TRUE(report.is_object()) << run.output;
        return report;
    }
};

TEST_P(CityStage, LoadsPassesTheContentCheckAndIsWonByTheBot) {
    const CityRow c = GetParam();
    Resources::setRoot(SNIPER_ASSETS_DIR);
    RegisterGameTypes();
    ui::RegisterUiTypes();
    ASSERT_FALSE(Platform::usePersistentDataPath(dir).has_value());
    SaveRow(c.row);

    GameManager* gm = Load();
    ASSERT_NE(gm, nullptr);
    ASSERT_TRUE(gm->currentStage);
    GameObject* stage = gm->currentStage->gameObject();
    EXPECT_EQ(stage->name(), c.stage);
    for (const auto& child : GameObject::Find("Stages")->children())
        EXPECT_EQ(child->activeSelf(), child.get() == stage) << child->name();

    const std::vector<std::string> warnings = ActorContentWarnings(*stage);
    EXPECT_TRUE(warnings.empty()) << ::testing::PrintToString(warnings);
    EXPECT_GE(gm->enemys.size(), 1u);
    EXPECT_LE(gm->enemys.size(), 30u);
    // An HP box or castle the stage does not list would never end it.
    for (const HPBox* box : stage->GetComponentsInChildren<HPBox>(true))
        EXPECT_TRUE(Lists(gm->currentStage->hpBoxs, box)) << box->gameObject()->path();
    for (const CastleHitObject* castle : stage->GetComponentsInChildren<CastleHitObject>(true))
        EXPECT_TRUE(Lists(gm->currentStage->castleHitObjects, castle)) << castle->gameObject()->path();
    // The player's own weapon: no stage weapon handed over.
    EXPECT_FALSE(TableManager::Instance()->HaveStageWeapon(c.row));
    World::instance().reset();

    const nlohmann::json report = Autoplay(c.row, c.frames);
    ASSERT_TRUE(report.is_object());
    EXPECT_EQ(report["stage"], c.stage);
    EXPECT_EQ(report["result"], "cleared") << report.dump();
}

std::string StageName(const ::testing::TestParamInfo<CityRow>& p) { return p.param.stage; }

INSTANTIATE_TEST_SUITE_P(City, CityStage, ::testing::ValuesIn(kRows), StageName);

}  // namespace
