/*
 * Checks when a scene load takes effect. A deferred load waits for the end of the frame, an async
 * one reports done only once the new scene stands, and one that fails leaves the current scene
 * alone. The tests move time with the fixture's frame() and use the object named Holder as proof
 * of which scene is there.
 */
#include "Fixtures.h"

#include "engine/scene/SceneManager.h"

namespace engine::test {
namespace {

using SceneManagerTest = SceneTest;

TEST_F(SceneManagerTest, ALoadReplacesTheSceneAtTheEndOfTheFrameAndKeepsSurvivors) {
    SceneManager::instance().LoadSceneNow("Everything");
    Ref<GameObject> holder(GameObject::Find("Holder"));
    Ref<GameObject> kept(GameObject::Create("kept"));
    DontDestroyOnLoad(kept.get());
    SceneManager::instance().LoadScene("Everything");
    EXPECT_TRUE(holder) << "nothing changes before the end of the frame";
    frame();
    EXPECT_FALSE(holder);
    EXPECT_TRUE(kept);
    EXPECT_NE(GameObject::Find("Holder"), nullptr);
    EXPECT_EQ(SceneManager::instance().activeSceneName(), "Everything");
}

TEST_F(SceneManagerTest, AnAsyncLoadReportsDoneAfterItHappened) {
    auto op = SceneManager::instance().LoadSceneAsync("Everything");
    EXPECT_FALSE(op->isDone());
    frame();
    // The first frame() is not enough: the operation is still open and Holder is absent until a
    // second one has run.
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(GameObject::Find("Holder"), nullptr);
    frame();
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_NE(GameObject::Find("Holder"), nullptr);
}

TEST_F(SceneManagerTest, ABrokenDeferredLoadIsLoggedAndKeepsTheCurrentScene) {
    SceneManager::instance().LoadSceneNow("Everything");
    LogCapture log;
    SceneManager::instance().LoadScene("Nowhere");
    frame();
    EXPECT_TRUE(log.contains("Nowhere"));
    EXPECT_NE(GameObject::Find("Holder"), nullptr);
}

}  // namespace
}  // namespace engine::test
