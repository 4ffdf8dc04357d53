// The next-stage step from the Sandbox against the shipped stage table: the scene stage follows
// the table's rows and wraps to row 1 after the last, the rank keeps counting, and the scene of
// the new row is asked for. (Headless runs have no result screen to press "next" on yet, so
// this one loads the scene in process.)

#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/core/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UiRegistration.h"
#include "game/GameTypes.h"
#include "game/data/LocalFile.h"
#include "game/data/StageManager.h"
#include "game/data/TableManager.h"
#include "game/screens/SceneSyncer.h"
#include "game/stage/GameManager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

using namespace engine;

void Install() {
    Resources::setRoot(SNIPER_ASSETS_DIR);
    RegisterGameTypes();
    ui::RegisterUiTypes();
}

TEST(SandboxNextStage, FollowsTheShippedTableAndWrapsAfterItsLastRow) {
    Install();
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("sandbox-next-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    ASSERT_FALSE(Platform::usePersistentDataPath(dir).has_value());

    struct Case {
        int scene, rank;
        int nextScene, nextRank;
        const char* nextSceneFile;
    };
    World::instance().reset();
    TableManager::Instance()->Initialized();
    const int rows = static_cast<int>(TableManager::Instance()->Stages().Count());
    ASSERT_GE(rows, 13);
    const Case cases[] = {
        {1, 1, 2, 2, "Sandbox"},
        {12, 12, 13, 13, "City"},              // from the last Sandbox row on to the first city
        {rows, rows, 1, rows + 1, "Sandbox"},  // the rank keeps counting, the stages cycle
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("scene stage " + std::to_string(c.scene));
        World::instance().reset();
        LocalFile* file = LocalFile::Instance();
        file->IsStageSaveDataLoaded = true;
        file->StageSaveData.rankStage = c.rank;
        file->StageSaveData.sceneStage = c.scene;
        file->StageSaveDataSave();
        SceneManager::instance().LoadSceneNow("Sandbox");
        World::instance().RunFrame(1.0 / 60.0);
        GameManager* gm = GameManager::Instance.get();
        ASSERT_NE(gm, nullptr);
        ASSERT_EQ(StageManager::Instance()->sceneStage, c.scene);

        gm->NextStage();
        EXPECT_EQ(StageManager::Instance()->sceneStage, c.nextScene);
        EXPECT_EQ(StageManager::Instance()->rankStage, c.nextRank);
        EXPECT_EQ(file->StageSaveData.sceneStage, c.nextScene);
        EXPECT_EQ(file->StageSaveData.rankStage, c.nextRank);
        ASSERT_TRUE(gm->sceneSyncer);
        EXPECT_EQ(gm->sceneSyncer->GetComponent<SceneSyncer>()->lastRequested, c.nextSceneFile);
    }
    World::instance().reset();
    std::filesystem::remove_all(dir);
}

}  // namespace
