/*
 * Checks when the world calls each component hook, by having Recorder append "id.Hook" to the
 * shared g_log and comparing that log with the exact expected sequence. AddComponent, SetActive
 * and setEnabled write to the log at once, while Start, the updates and destruction happen inside
 * frame(). Tests therefore clear the log between phases, so that each comparison covers a single
 * phase. Spawner, Thrower, Quitter and Passive stand in for components that create others, fail,
 * listen for quitting or have no frame hook.
 */
#include "support/WorldTest.h"

#include <string>
#include <vector>

namespace engine::test {
namespace {

// Lives outside the components so that OnDisable and OnDestroy entries can still be read once
// their object is gone. It carries over between tests, hence the clear in SetUp.
std::vector<std::string> g_log;

class Recorder : public Behaviour {
public:
    // Read at each call. On an active object Awake has already run by the time AddComponent
    // returns, so an id set afterwards shows only in later hooks.
    std::string id = "r";
    void Awake() override { g_log.push_back(id + ".Awake"); }
    void OnEnable() override { g_log.push_back(id + ".OnEnable"); }
    void Start() override { g_log.push_back(id + ".Start"); }
    void FixedUpdate() override { g_log.push_back(id + ".FixedUpdate"); }
    void Update() override { g_log.push_back(id + ".Update"); }
    void LateUpdate() override { g_log.push_back(id + ".LateUpdate"); }
    void OnDisable() override { g_log.push_back(id + ".OnDisable"); }
    void OnDestroy() override { g_log.push_back(id + ".OnDestroy"); }
};

// Counts only; overrides no per-frame hook so it must never be in the per-frame list.
class Passive : public Component {};

class LifecycleTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        g_log.clear();
        Time::setFixedDeltaTime(100.0f);  // no fixed steps unless a test asks for them
    }
};

TEST_F(LifecycleTest, HooksRunInOrderAcrossAWholeLife) {
    Time::setFixedDeltaTime(0.02f);
    GameObject* g = GameObject::Create("a");
    g->AddComponent<Recorder>();
    EXPECT_EQ(g_log, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    g_log.clear();
    frame(0.02);  // exactly one fixed step
    EXPECT_EQ(g_log, (std::vector<std::string>{"r.Start", "r.FixedUpdate", "r.Update", "r.LateUpdate"}));
    g_log.clear();
    // The object still gets Update and LateUpdate in the frame that destroys it; OnDisable and
    // OnDestroy come after them.
    Destroy(g);
    EXPECT_TRUE(g_log.empty()) << "destroy waits for the end of the frame";
    frame(0.01);  // no fixed step owed yet
    EXPECT_EQ(g_log, (std::vector<std::string>{"r.Update", "r.LateUpdate", "r.OnDisable", "r.OnDestroy"}));
}

TEST_F(LifecycleTest, InactiveObjectDefersAwakeUntilActivatedAndSetActiveRunsItAtOnce) {
    GameObject* g = GameObject::Create("a");
    // Must come before AddComponent, which would otherwise run Awake and OnEnable on the spot.
    g->SetActive(false);
    g->AddComponent<Recorder>();
    frame();
    EXPECT_TRUE(g_log.empty());
    g->SetActive(true);
    EXPECT_EQ(g_log, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    g_log.clear();
    g->SetActive(false);
    EXPECT_EQ(g_log, (std::vector<std::string>{"r.OnDisable"}));
    g_log.clear();
    g->SetActive(true);
    EXPECT_EQ(g_log, (std::vector<std::string>{"r.OnEnable"})) << "Awake runs once";
}

TEST_F(LifecycleTest, ChildOfInactiveParentWakesWithTheParent) {
    GameObject* parent = GameObject::Create("p");
    parent->SetActive(false);
    GameObject* child = GameObject::Create("c");
    child->transform()->SetParent(parent->transform());
    auto* r = child->AddComponent<Recorder>();
    // activeSelf is the object's own flag, while activeInHierarchy also needs its ancestors to be
    // active. The child's flag stays true here, so activating the parent alone is enough to wake
    // it.
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    EXPECT_TRUE(g_log.empty());
    parent->SetActive(true);
    EXPECT_TRUE(r->isActiveAndEnabled());
    EXPECT_EQ(g_log, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
}

TEST_F(LifecycleTest, EveryAwakeOfABatchRunsBeforeAnyStart) {
    GameObject* root = GameObject::Create("root");
    // An inactive root holds back every Awake until all three ids are set, then releases them as
    // one batch.
    root->SetActive(false);
    for (const char* id : {"a", "b", "c"}) {
        GameObject* g = GameObject::Create(id);
        g->transform()->SetParent(root->transform());
        g->AddComponent<Recorder>()->id = id;
    }
    root->SetActive(true);
    frame();
    // Three components with two hooks each fill entries 0 to 5, so entry 6 is the first thing that
    // happens after the batch has woken.
    std::vector<std::string> firstSix(g_log.begin(), g_log.begin() + 6);
    EXPECT_EQ(firstSix, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "c.Awake",
                                                  "c.OnEnable"}));
    EXPECT_EQ(g_log[6], "a.Start");
}

TEST_F(LifecycleTest, DisabledBehaviourSkipsFrameHooksAndKeepsItsStartForLater) {
    GameObject* g = GameObject::Create("a");
    g->SetActive(false);
    auto* r = g->AddComponent<Recorder>();
    // Disabled before its first activation, so Awake runs without OnEnable. Start is not lost: it
    // comes in the first frame after the component is enabled, ahead of that frame's Update.
    r->setEnabled(false);
    g->SetActive(true);
    EXPECT_EQ(g_log, (std::vector<std::string>{"r.Awake"})) << "Awake runs even when disabled";
    g_log.clear();
    frame(0.01);
    EXPECT_TRUE(g_log.empty());
    r->setEnabled(true);
    frame(0.01);
    EXPECT_EQ(g_log, (std::vector<std::string>{"r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"}));
}

TEST_F(LifecycleTest, UpdateRunsInCreationOrderAndSkipsComponentsWithoutFrameHooks) {
    for (const char* id : {"x", "y", "z"}) GameObject::Create(id)->AddComponent<Recorder>()->id = id;
    for (int i = 0; i < 100; ++i) GameObject::Create("passive")->AddComponent<Passive>();
    // A hundred passive components and the transforms of all these objects add nothing to the
    // count; only the three recorders are in it.
    EXPECT_EQ(World::instance().liveComponentCount(), 3u);
    // Uses up the Start calls, so the next frame logs updates alone. All Update calls finish
    // before the first LateUpdate.
    frame(0.01);
    g_log.clear();
    frame(0.01);
    EXPECT_EQ(g_log, (std::vector<std::string>{"x.Update", "y.Update", "z.Update", "x.LateUpdate",
                                               "y.LateUpdate", "z.LateUpdate"}));
}

class Spawner : public Behaviour {
public:
    int updates = 0;
    void Update() override {
        // Spawns on the first Update only; a second recorder would add its own Awake to the next
        // frame's log.
        if (updates++ == 0) GameObject::Create("spawned")->AddComponent<Recorder>();
    }
};

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
    GameObject::Create("spawner")->AddComponent<Spawner>();
    frame(0.01);
    EXPECT_EQ(g_log, (std::vector<std::string>{"r.Awake", "r.OnEnable"}))
        << "no frame hook runs before its Start, which waits for the next frame";
    g_log.clear();
    frame(0.01);
    EXPECT_EQ(g_log, (std::vector<std::string>{"r.Start", "r.Update", "r.LateUpdate"}));
}

class Thrower : public Behaviour {
public:
    void Update() override { throw std::runtime_error("boom"); }
};

TEST_F(LifecycleTest, AnExceptionInAHookIsLoggedAndTheFrameGoesOn) {
    // Created before the recorder, so its Update throws first, and a logged r.Update proves that
    // the loop carried on past the exception.
    GameObject::Create("t")->AddComponent<Thrower>();
    GameObject::Create("r")->AddComponent<Recorder>();
    LogCapture log;
    frame(0.01);
    EXPECT_TRUE(log.contains("boom"));
    EXPECT_NE(std::find(g_log.begin(), g_log.end(), "r.Update"), g_log.end());
}

// Derives from Component and has no frame hook, so quitting has to reach it by some way other than
// the per-frame list.
class Quitter : public Component {
public:
    bool quit = false;
    void OnApplicationQuit() override { quit = true; }
};

TEST_F(LifecycleTest, QuitReachesInactiveObjectsToo) {
    GameObject* g = GameObject::Create("q");
    auto* q = g->AddComponent<Quitter>();
    g->SetActive(false);
    World::instance().quit();
    EXPECT_TRUE(q->quit);
    EXPECT_TRUE(World::instance().quitting());
}

// Switched off, on and off again between frames: the per-frame list drops it each time, however
// many times it came and went since the list was last compacted (a stale entry outlived its
// component when its scene was unloaded).
TEST_F(LifecycleTest, ASwitchedOffComponentLeavesThePerFrameListAfterEveryToggle) {
    GameObject* g = GameObject::Create("a");
    Recorder* r = g->AddComponent<Recorder>();
    frame();
    for (int toggles : {1, 2, 3}) {
        SCOPED_TRACE(toggles);
        for (int i = 0; i < toggles; ++i) {
            r->setEnabled(false);
            r->setEnabled(true);
        }
        // With the loop's off and on pairs this makes 2, 3 or 4 switch-offs with no frame between
        // them, so the list has had no frame in which to tidy up.
        r->setEnabled(false);
        // Drops the OnEnable and OnDisable entries that the toggles wrote, leaving only what the
        // frame itself logs.
        g_log.clear();
        frame();
        EXPECT_EQ(g_log, std::vector<std::string>{}) << "a switched-off component runs no per-frame hook";
        r->setEnabled(true);
    }
    const size_t live = World::instance().liveComponentCount();
    Destroy(g);
    frame();
    // The component is enabled again when it is destroyed. A drop of exactly one shows that the
    // toggles did not leave it counted twice.
    EXPECT_EQ(World::instance().liveComponentCount(), live - 1);
}

}  // namespace
}  // namespace engine::test
