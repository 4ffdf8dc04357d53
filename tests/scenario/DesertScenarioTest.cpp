// The Desert battlefield, stage by stage: the scene loads at the stage's table row, the stage's
// characters and drones pass the content check, and the autoplay bot wins it headless with the
// weapon the row gives (the starting rifle where it gives none).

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
#include "game/world/ActorContentCheck.h"
#include "game/world/Drone.h"
#include "game/world/Enemy.h"
#include "game/world/FlyEnemy.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace engine;

struct DesertCase {
    int row;
    const char* stage;
    int frames;  // the bot's budget: its play plus the win's finale
};

std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

// A stage is tested in two halves: CheckContent loads the scene inside the test process, and
// Autoplay starts the program separately to play it. They share the case's data folder but no
// objects in memory.
class DesertStage : public scenario::DataDirTest, public ::testing::WithParamInterface<DesertCase> {
protected:
    DesertStage() : DataDirTest("desert") {}

    // Loads the scene in process and checks what the stage holds (which stage a saved row
    // plays is the bot's part: its report names the stage).
    void CheckContent(const DesertCase& c) {
        // The asset root and the type registrations come before the scene is loaded, because
        // loading needs both. A failed ASSERT ends only this method, so the bot's run still
        // follows, though the test is already marked as failed.
        Resources::setRoot(SNIPER_ASSETS_DIR);
        RegisterGameTypes();
        ui::RegisterUiTypes();
        ASSERT_FALSE(Platform::usePersistentDataPath(dir).has_value());
        // The world is a singleton that outlives a case, so objects left by an earlier one are
        // cleared first.
        World::instance().reset();
        SceneManager::instance().LoadSceneNow("Desert");
        World::instance().RunFrame(1.0 / 60.0);

        GameObject* stages = GameObject::Find("Stages");
        ASSERT_NE(stages, nullptr);
        // No row has been saved at this point, so the stage is picked by name and need not be the
        // one in play.
        Transform* t = stages->transform()->Find(c.stage);
        ASSERT_NE(t, nullptr) << "no stage " << c.stage << " under \"Stages\"";
        GameObject* stage = t->gameObject();
        const Stage* s = stage->GetComponent<Stage>();
        ASSERT_NE(s, nullptr);
        // The list holds addresses, so the stage's own references are tested in place and not
        // copied.
        for (const Ref<Transform>* anchor :
             {&s->startSpot, &s->lastDanceCameraTrans, &s->zoomCameraTrans, &s->attachCameraTrans,
              &s->secondCameraTrans, &s->battlefieldTrans, &s->inventoryCameraTrans})
            EXPECT_TRUE(*anchor) << "a camera point of " << c.stage << " is unset";

        const std::vector<std::string> warnings = ActorContentWarnings(*stage);
        EXPECT_TRUE(warnings.empty()) << Joined(warnings);
        // Passing true takes in inactive characters as well, so the count covers the whole stage
        // whatever is switched on.
        const auto enemies = stage->GetComponentsInChildren<Enemy>(true);
        EXPECT_GE(enemies.size(), 5u);
        EXPECT_LE(enemies.size(), 30u);
        for (const DroneEx* d : stage->GetComponentsInChildren<DroneEx>(true))
            EXPECT_GE(d->targets.size(), 2u) << d->gameObject()->name();
        // A flyer needs at least one route, and each route at least four child points. The ASSERT
        // on the route stops before an unset one is dereferenced on the next line.
        for (const FlyEnemy* f : stage->GetComponentsInChildren<FlyEnemy>(true)) {
            EXPECT_FALSE(f->routes.empty()) << f->gameObject()->name();
            for (const Ref<Transform>& r : f->routes) {
                ASSERT_TRUE(r) << f->gameObject()->name();
                EXPECT_GE(r->childCount(), 4)
                    << f->gameObject()->name() << " route " << r->gameObject()->name();
            }
        }
        World::instance().reset();
    }

    // The bot's one line for the stage.
    nlohmann::json Autoplay(const DesertCase& c) {
        // Saving the row is what selects the stage: the command line below gives only the scene
        // and this folder.
        SaveRow(c.row);
        const scenario::Run run =
            scenario::RunSniper("--headless --scene Desert --autoplay --frames " + std::to_string(c.frames) +
                                    " --data-dir '" + dir.string() + "'",
                                false);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        std::istringstream lines(run.output);
        nlohmann::json report;
        // Keeps the last line that starts with the stage key. Parsing has exceptions turned off,
        // so a malformed line gives a value that is not an object, and no such line leaves a null;
        // both fail the check below without a throw.
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("{\"stage\":", 0) == 0) report = nlohmann::json::parse(line, nullptr, false);
        EXPECT_TRUE(report.is_object()) << "no stage end within " << c.frames << " frames:\n" << run.output;
        return report;
    }
};

TEST_P(DesertStage, LoadsPassesTheContentCheckAndIsWonByTheBot) {
    const DesertCase& c = GetParam();
    CheckContent(c);
    const nlohmann::json r = Autoplay(c);
    // Autoplay can only record a missing report, since it has to return a value, so the test stops
    // here before it looks up fields.
    ASSERT_TRUE(r.is_object());
    EXPECT_EQ(r["stage"], c.stage);
    EXPECT_EQ(r["result"], "cleared") << r.dump();
}

// Rows 22 to 29 match Desert_01 to Desert_08 in order. At 60 steps a second 2400 frames are 40 s
// of play and 4800 are 80 s. The stage name becomes the end of the test's name, so it must be
// unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Desert, DesertStage,
    ::testing::Values(DesertCase{22, "Desert_01", 2400}, DesertCase{23, "Desert_02", 2400},
                      DesertCase{24, "Desert_03", 2400}, DesertCase{25, "Desert_04", 2400},
                      DesertCase{26, "Desert_05", 3000}, DesertCase{27, "Desert_06", 2400},
                      DesertCase{28, "Desert_07", 4800}, DesertCase{29, "Desert_08", 4200}),
    [](const ::testing::TestParamInfo<DesertCase>& p) { return std::string(p.param.stage); });

}  // namespace
