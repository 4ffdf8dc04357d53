/*
 * Checks what a copy of an object tree shares with its original, and what the state dump says
 * about a loaded scene. Copies are made from prefab templates and from live objects, then compared
 * by pointer to see which references moved to the new tree. Waking, parenting and the after-load
 * hook are checked on the same prefab. The dump test loads a scene and looks up one object by its
 * path.
 */
#include "Fixtures.h"

#include "engine/scene/Dump.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneManager.h"

namespace engine::test {
namespace {

using InstantiateTest = SceneTest;

TEST_F(InstantiateTest, CopiesRemapInternalReferencesAndKeepExternalOnes) {
    GameObject* outside = GameObject::Create("outside");
    GameObject* templ = Prefabs::Get("test/target");
    GameObject* copy = Instantiate(templ, Vector3(5, 0, 0), Quat::Identity());
    auto* e = copy->GetComponent<Everything>();
    EXPECT_EQ(e->target.get(), copy->GetComponent<Target>());
    EXPECT_EQ(e->point.get(), copy->transform()->Find("head"));
    EXPECT_EQ(copy->transform()->position(), Vector3(5, 0, 0));

    // Copying the copy puts both kinds of reference side by side: other leads out of the tree and
    // is kept, while target leads inside and must move to the second copy.
    e->other = outside;
    GameObject* second = Instantiate(copy);
    auto* e2 = second->GetComponent<Everything>();
    EXPECT_EQ(e2->other.get(), outside) << "a reference out of the copied tree stays";
    EXPECT_EQ(e2->target.get(), second->GetComponent<Target>());
    EXPECT_NE(e2->target.get(), e->target.get());
}

TEST_F(InstantiateTest, CopiesWakeAtOnceWhenTheTemplateIsActive) {
    GameObject* templ = Prefabs::Get("test/target");
    EXPECT_EQ(templ->GetComponent<Target>()->awakes, 0) << "templates never wake";
    GameObject* copy = Instantiate(templ);
    EXPECT_EQ(copy->GetComponent<Target>()->awakes, 1);
    EXPECT_EQ(copy->GetComponent<Everything>()->loaded, 1);
    // One hit means the search sees the copy and leaves out the template it took its tag from.
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Actor").size(), 1u);

    copy->SetActive(false);
    GameObject* sleeping = Instantiate(copy);
    // Awake is put off, not skipped: the copy wakes when it is first activated below.
    EXPECT_EQ(sleeping->GetComponent<Target>()->awakes, 0) << "an inactive original makes an inactive copy";
    sleeping->SetActive(true);
    EXPECT_EQ(sleeping->GetComponent<Target>()->awakes, 1);
}

TEST_F(InstantiateTest, UnderAParentKeepsTheLocalPose) {
    Transform* hand = GameObject::Create("hand")->transform();
    hand->setPosition({0, 1, 0});
    GameObject* copy = Instantiate(Prefabs::Get("test/target"), hand);
    EXPECT_EQ(copy->transform()->parent(), hand);
    // The template's local position is zero, so the copy lands on the hand; keeping the world pose
    // would have left it at the origin.
    EXPECT_EQ(copy->transform()->position(), Vector3(0, 1, 0));
    copy->transform()->setLocalScale({2, 2, 2});
    // The change to the copy must not reach the template, or later copies would inherit it.
    EXPECT_EQ(Prefabs::Get("test/target")->transform()->localScale(), Vector3(1, 1, 1));
}

TEST_F(InstantiateTest, TheDumpListsObjectsTransformsAndFields) {
    SceneManager::instance().LoadSceneNow("Everything");
    Json dump = DumpState();
    ASSERT_TRUE(dump.contains("frame"));
    ASSERT_TRUE(dump["objects"].is_array());
    // Points into the dump, so the dump must stay alive and unchanged while it is used.
    const Json* zombie = nullptr;
    for (const auto& o : dump["objects"])
        if (o["path"] == "Zombie 1") zombie = &o;
    ASSERT_NE(zombie, nullptr);
    EXPECT_EQ((*zombie)["transform"]["worldPosition"], Json::array({4.0, 0.0, 22.0}));
    const Json& comps = (*zombie)["components"];
    // The transform has its own entry and is not counted among the components.
    ASSERT_EQ(comps.size(), 2u);
    EXPECT_EQ(comps[0]["type"], "Target");
    EXPECT_EQ(comps[0]["health"], 99);
    // A reference is written as the path of its object plus the component type, not as an id.
    EXPECT_EQ(comps[1]["target"]["ref"], "Zombie 1");
    EXPECT_EQ(comps[1]["target"]["component"], "Target");
    bool sawInactive = false;
    for (const auto& o : dump["objects"]) sawInactive |= o["path"] == "Holder/Muzzle" && o["active"] == false;
    EXPECT_TRUE(sawInactive) << "inactive objects are dumped too";
}

}  // namespace
}  // namespace engine::test
