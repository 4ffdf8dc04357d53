/*
 * Checks when destroyed objects really go away and what is left behind. Destroy only marks its
 * target; the object is freed when the frame helper runs the frame to its end, after which each
 * Ref to it reads null. Unloading a scene, by contrast, frees its objects at once. Tests hold a
 * Ref to whatever they look at after that point, since a raw pointer would dangle.
 */
#include "support/WorldTest.h"

namespace engine::test {
namespace {

// Counts OnDestroy calls in an int owned by the test, so the count can be read after the component
// is gone.
class Probe : public Behaviour {
public:
    int* destroyed = nullptr;
    void OnDestroy() override {
        if (destroyed) ++*destroyed;
    }
};

using DestroyTest = WorldTest;

TEST_F(DestroyTest, ObjectStaysUntilTheEndOfTheFrameThenRefsReadNull) {
    GameObject* g = GameObject::Create("victim");
    g->setTag("Actor");
    Ref<GameObject> ref(g);
    Ref<Probe> probe(g->AddComponent<Probe>());
    Destroy(g);
    EXPECT_TRUE(ref) << "still there for the rest of the frame";
    EXPECT_EQ(GameObject::FindWithTag("Actor"), g);
    frame();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(probe);
    EXPECT_EQ(ref, nullptr);
    // Tells a reference whose target died from one that was never set.
    EXPECT_TRUE(ref.wasAssigned());
    EXPECT_EQ(GameObject::FindWithTag("Actor"), nullptr);
}

TEST_F(DestroyTest, DestroyingAParentFreesItsWholeSubtreeAndCallsEveryOnDestroy) {
    int destroyed = 0;
    GameObject* parent = GameObject::Create("p");
    GameObject* child = GameObject::Create("c");
    child->transform()->SetParent(parent->transform());
    GameObject* inactiveChild = GameObject::Create("i");
    inactiveChild->transform()->SetParent(parent->transform());
    for (GameObject* g : {parent, child}) g->AddComponent<Probe>()->destroyed = &destroyed;
    // Must come before AddComponent, so this probe is never awake. That is why the count ends at
    // 2, for the parent and the active child.
    inactiveChild->SetActive(false);
    inactiveChild->AddComponent<Probe>()->destroyed = &destroyed;  // never woke: no OnDestroy
    Ref<GameObject> c(child), i(inactiveChild);
    Destroy(parent);
    frame();
    EXPECT_FALSE(c);
    EXPECT_FALSE(i);
    EXPECT_EQ(destroyed, 2);
}

TEST_F(DestroyTest, DelayedDestroyCountsGameTime) {
    Ref<GameObject> g(GameObject::Create("later"));
    Destroy(g.get(), 0.5f);
    Time::setTimeScale(0.5f);
    frames(54);  // 0.9 s of real time, 0.45 s of game time
    EXPECT_TRUE(g) << "slow motion stretches the delay";
    // 62 frames in all are about 1.03 s of real time, or 0.517 s at half speed.
    frames(8);  // game time passes 0.5 s
    EXPECT_FALSE(g);
}

TEST_F(DestroyTest, DestroyingAComponentKeepsItsObject) {
    int destroyed = 0;
    GameObject* g = GameObject::Create("keeper");
    auto* p = g->AddComponent<Probe>();
    p->destroyed = &destroyed;
    Ref<Probe> ref(p);
    Destroy(p);
    frame();
    EXPECT_FALSE(ref);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(g->GetComponent<Probe>(), nullptr);
    EXPECT_NE(g->transform(), nullptr);
}

TEST_F(DestroyTest, DestroyTwiceInOneFrameIsHarmless) {
    int destroyed = 0;
    GameObject* g = GameObject::Create("twice");
    g->AddComponent<Probe>()->destroyed = &destroyed;
    Destroy(g);
    Destroy(g);
    frame();
    // A second Destroy on an object already marked must not run OnDestroy again.
    EXPECT_EQ(destroyed, 1);
}

TEST_F(DestroyTest, KeptObjectsSurviveUnloadingTheirScene) {
    World& w = World::instance();
    Scene& stage = w.createScene("Stage");
    // New objects go into the active scene, so this must come before the two are created.
    w.setActiveScene(stage);
    Ref<GameObject> kept(GameObject::Create("kept"));
    Ref<GameObject> gone(GameObject::Create("gone"));
    DontDestroyOnLoad(kept.get());
    w.unloadScene(stage);
    // No frame is run in between, so the unload itself must have freed the other object.
    EXPECT_TRUE(kept);
    EXPECT_FALSE(gone);
    EXPECT_EQ(GameObject::Find("kept"), kept.get());
}

}  // namespace
}  // namespace engine::test
