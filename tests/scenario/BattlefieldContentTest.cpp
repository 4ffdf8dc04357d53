// Every battlefield stage of the stage table, one case per row: the stage comes up in process from a
// game saved at its row, alone among its scene's stages, and what it holds passes the content rules
// (characters, camera points, boxes and castles it must list, drones and flight routes). Whether the
// bot can win it is bot_stage_tests' part.

#include "support/RunSniper.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UiRegistration.h"
#include "game/GameTypes.h"
#include "game/data/Stage.h"
#include "game/stage/GameManager.h"
#include "game/world/ActorContentCheck.h"
#include "game/world/Drone.h"
#include "game/world/Enemy.h"
#include "game/world/FlyEnemy.h"
#include "game/world/HPBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace engine;

// Reads the stage table into rows and turns each battlefield row into a test case that loads the
// stage inside the test process. The fixture gives the case its own data folder; the test saves
// the row there, loads the scene, runs one frame and then inspects the live objects through the
// GameManager. The world is shared by the whole process, so it is emptied before each load and
// after each case. A separate test checks that the table holds enough rows for every battlefield
// scene it names.
struct BattlefieldRow {
    int row = 0;
    std::string stage, scene;
};

// GoogleTest finds this by argument lookup and uses it to name the row in its output in place of a
// raw byte dump.
void PrintTo(const BattlefieldRow& r, std::ostream* os) { *os << "row " << r.row << " " << r.stage; }

// The rows of the shipped stage table played on a battlefield scene (not the test stages, not the
// roulette).
std::vector<BattlefieldRow> BattlefieldRows() {
    std::vector<BattlefieldRow> rows;
    std::ifstream in(std::string(SNIPER_ASSETS_DIR) + "/text/StageTable.csv");
    std::string line;
    std::getline(in, line);  // header: Key,Stage,scene,...
    while (std::getline(in, line)) {
        std::istringstream cells(line);
        std::string key, stage, scene;
        // A line with fewer than three cells, such as a blank one, is skipped. Cells after the
        // third are not read.
        if (!std::getline(cells, key, ',') || !std::getline(cells, stage, ',') ||
            !std::getline(cells, scene, ','))
            continue;
        if (scene == "Sandbox" || scene == "Roulette") continue;
        rows.push_back({std::atoi(key.c_str()), stage, scene});
    }
    return rows;
}

// Puts each warning on its own indented line below the failure message; an empty list gives an
// empty string.
std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += "\n  " + l;
    return out;
}

// Compares addresses, so another object with the same name or values does not count as listed.
template <class T>
bool Lists(const std::vector<Ref<T>>& list, const T* item) {
    return std::any_of(list.begin(), list.end(), [item](const Ref<T>& r) { return r.get() == item; });
}

class BattlefieldContent : public scenario::DataDirTest,
                           public ::testing::WithParamInterface<BattlefieldRow> {
protected:
    // The row number in the folder name keeps cases apart when they run in parallel.
    BattlefieldContent() : DataDirTest("battlefield-" + std::to_string(GetParam().row)) {}
    void TearDown() override {
        // Without this the loaded stage would stay in the process-wide world after its case ends.
        World::instance().reset();
        DataDirTest::TearDown();
    }
};

TEST_P(BattlefieldContent, TheStageComesUpAloneAndPassesTheContentRules) {
    const BattlefieldRow& r = GetParam();
    // The order matters: the asset root and the types must be in place before the scene is loaded,
    // and the saved row must be in this case's folder before the game reads it.
    Resources::setRoot(SNIPER_ASSETS_DIR);
    RegisterGameTypes();
    ui::RegisterUiTypes();
    // An empty result means the folder was accepted; a value stops the case before anything is
    // saved or loaded.
    ASSERT_FALSE(Platform::usePersistentDataPath(dir).has_value());
    SaveRow(r.row);
    World::instance().reset();
    SceneManager::instance().LoadSceneNow(r.scene);
    World::instance().RunFrame(1.0 / 60.0);

    GameManager* gm = GameManager::Instance.get();
    ASSERT_NE(gm, nullptr) << r.scene << " has no GameManager";
    ASSERT_TRUE(gm->currentStage) << "row " << r.row << " plays no stage";
    GameObject* stage = gm->currentStage->gameObject();
    ASSERT_EQ(stage->name(), r.stage);
    int named = 0;
    // Exactly the chosen stage may be active. Counting the name as well catches a second child
    // with the same name, which the active check alone would accept if it were inactive.
    for (const auto& child : GameObject::Find("Stages")->children()) {
        named += child->name() == r.stage;
        EXPECT_EQ(child->activeSelf(), child.get() == stage) << child->name();
    }
    EXPECT_EQ(named, 1) << "one child of \"Stages\" is named " << r.stage;

    const Stage& rig = *gm->currentStage;
    // Looping over pointers to the Ref members checks them all with one expectation, and an unset
    // one does not hide the others.
    for (const Ref<Transform>* anchor :
         {&rig.startSpot, &rig.lastDanceCameraTrans, &rig.zoomCameraTrans, &rig.attachCameraTrans,
          &rig.secondCameraTrans, &rig.battlefieldTrans, &rig.inventoryCameraTrans})
        EXPECT_TRUE(*anchor) << "a camera point of " << r.stage << " is unset";

    // The second call runs only when the comparison fails, to lay the warnings out one per line.
    EXPECT_EQ(ActorContentWarnings(*stage), std::vector<std::string>{})
        << Joined(ActorContentWarnings(*stage));
    const auto enemies = stage->GetComponentsInChildren<Enemy>(true);
    EXPECT_GE(enemies.size(), 1u);
    EXPECT_LE(enemies.size(), 30u) << "no stage has room for more than 30 enemies";
    for (const Enemy* e : enemies) EXPECT_EQ(e->gameObject()->tag(), "Actor") << e->gameObject()->path();

    // An HP box or castle the stage does not list would never end it.
    for (const HPBox* box : stage->GetComponentsInChildren<HPBox>(true))
        EXPECT_TRUE(Lists(rig.hpBoxs, box)) << box->gameObject()->path();
    // The opposite direction of the check above: a listed box must exist and belong to this stage.
    // The null check is an ASSERT because the next line dereferences the box.
    for (const auto& box : rig.hpBoxs) {
        ASSERT_TRUE(box);
        EXPECT_TRUE(box->transform()->IsChildOf(stage->transform())) << box->gameObject()->path();
    }
    for (const CastleHitObject* castle : stage->GetComponentsInChildren<CastleHitObject>(true))
        EXPECT_TRUE(Lists(rig.castleHitObjects, castle)) << castle->gameObject()->path();

    for (const DroneEx* d : stage->GetComponentsInChildren<DroneEx>(true))
        EXPECT_GE(d->targets.size(), 2u) << d->gameObject()->path();
    for (const FlyEnemy* f : stage->GetComponentsInChildren<FlyEnemy>(true)) {
        EXPECT_FALSE(f->routes.empty()) << f->gameObject()->path();
        for (const Ref<Transform>& route : f->routes) {
            // Stops at an unset route, since the child count below reads through it.
            ASSERT_TRUE(route) << f->gameObject()->path();
            EXPECT_GE(route->childCount(), 4)
                << f->gameObject()->path() << " route " << route->gameObject()->name();
        }
    }
}

TEST(BattlefieldRows, EachBattlefieldHasEightStagesOrMore) {
    std::map<std::string, int> perScene;
    // A scene not seen before starts at zero. An unreadable table gives no rows and so fails the
    // scene count below.
    for (const BattlefieldRow& r : BattlefieldRows()) ++perScene[r.scene];
    EXPECT_GE(perScene.size(), 3u);
    for (const auto& [scene, count] : perScene) EXPECT_GE(count, 8) << scene;
}

// The stage name is used unchanged, so it must be unique in the table and hold only letters,
// digits and underscores, as GoogleTest requires of parameter names.
std::string RowName(const ::testing::TestParamInfo<BattlefieldRow>& p) { return p.param.stage; }

// The rows are read while the tests are being registered, before a fixture exists, which is why
// the table is opened directly from the assets folder and not through Resources.
INSTANTIATE_TEST_SUITE_P(StageTable, BattlefieldContent, ::testing::ValuesIn(BattlefieldRows()), RowName);

}  // namespace
