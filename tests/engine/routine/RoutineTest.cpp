#include "engine/routine/Routine.h"
#include "engine/routine/Scheduler.h"
#include "support/WorldTest.h"

#include <functional>
#include <string>
#include <vector>

namespace engine::test {
namespace {

class Host : public Behaviour {};

std::vector<std::string> g_log;

class RoutineTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        g_log.clear();
        host = GameObject::Create("host")->AddComponent<Host>();
    }
    Host* host = nullptr;
};

Routine WaitThenRecord(std::function<WaitAwaiter()> wait, int64_t* resumedAt) {
    co_await wait();
    *resumedAt = Time::frameCount();
}

struct WaitCase {
    const char* name;
    std::function<WaitAwaiter()> wait;
    float timeScale;
    int64_t resumeFrame;  // -1: still waiting after 30 frames
};

TEST_F(RoutineTest, EveryWaitResumesInTheRightFrameUnderEachTimeScale) {
    const WaitCase cases[] = {
        {"next frame", [] { return NextFrame(); }, 1.0f, 1},
        {"next frame, paused", [] { return NextFrame(); }, 0.0f, 1},
        {"zero seconds", [] { return Seconds(0); }, 1.0f, 1},
        {"zero seconds, paused", [] { return Seconds(0); }, 0.0f, 1},
        {"0.3 s", [] { return Seconds(0.3); }, 1.0f, 3},
        {"0.3 s, slow motion", [] { return Seconds(0.3); }, 0.5f, 6},
        {"0.3 s, paused", [] { return Seconds(0.3); }, 0.0f, -1},
        {"0.3 s real", [] { return RealSeconds(0.3); }, 1.0f, 3},
        {"0.3 s real, slow motion", [] { return RealSeconds(0.3); }, 0.5f, 3},
        {"0.3 s real, paused", [] { return RealSeconds(0.3); }, 0.0f, 3},
        {"until time passes 0.25", [] { return Until([] { return Time::time() >= 0.25f; }); }, 1.0f, 3},
        {"end of frame", [] { return EndOfFrame(); }, 0.0f, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World::instance().reset();
        host = GameObject::Create("host")->AddComponent<Host>();
        Time::setTimeScale(c.timeScale);
        int64_t resumedAt = -1;
        host->StartCoroutine(WaitThenRecord(c.wait, &resumedAt));
        for (int i = 0; i < 30 && resumedAt < 0; ++i) frame(0.1);
        EXPECT_EQ(resumedAt, c.resumeFrame);
    }
}

Routine Steps(int* counter) {
    ++*counter;  // runs inside StartCoroutine
    co_await NextFrame();
    ++*counter;
    co_await NextFrame();
    ++*counter;
}

TEST_F(RoutineTest, StartRunsToTheFirstWaitAndAHandleStopsIt) {
    int counter = 0;
    RoutineHandle h = host->StartCoroutine(Steps(&counter));
    EXPECT_EQ(counter, 1);
    EXPECT_TRUE(h.isRunning());
    frame();
    EXPECT_EQ(counter, 2);
    host->StopCoroutine(h);
    frames(3);
    EXPECT_EQ(counter, 2);
    EXPECT_FALSE(RoutineHandle(1).isRunning());
}

TEST_F(RoutineTest, RoutineEndsOnItsOwnAndItsHandleReportsIt) {
    int counter = 0;
    RoutineHandle h = host->StartCoroutine(Steps(&counter));
    frames(2);
    EXPECT_EQ(counter, 3);
    EXPECT_FALSE(h.isRunning());
    EXPECT_EQ(Scheduler::instance().count(), 0u);
}

TEST_F(RoutineTest, AnInactiveHostRefusesToStartARoutine) {
    host->gameObject()->SetActive(false);
    int counter = 0;
    LogCapture log;
    RoutineHandle h = host->StartCoroutine(Steps(&counter));
    EXPECT_FALSE(h);
    EXPECT_EQ(counter, 0);
    EXPECT_EQ(log.count(LogLevel::Warning), 1);
}

Routine DeactivateSelfThenWork(GameObject* g, int* after) {
    co_await NextFrame();
    g->SetActive(false);
    ++*after;  // the step in progress runs on to its next wait
    co_await NextFrame();
    ++*after;
}

TEST_F(RoutineTest, DeactivatingTheHostEndsItsRoutinesAtTheNextWait) {
    int after = 0;
    host->StartCoroutine(DeactivateSelfThenWork(host->gameObject(), &after));
    frames(4);
    EXPECT_EQ(after, 1);
    host->gameObject()->SetActive(true);
    frames(2);
    EXPECT_EQ(after, 1) << "a deactivated routine does not come back";
}

TEST_F(RoutineTest, DisablingTheComponentKeepsItsRoutinesRunning) {
    int counter = 0;
    host->StartCoroutine(Steps(&counter));
    host->setEnabled(false);
    frames(2);
    EXPECT_EQ(counter, 3);
}

TEST_F(RoutineTest, DestroyingTheHostEndsItsRoutines) {
    int counter = 0;
    host->StartCoroutine(Steps(&counter));
    Destroy(host->gameObject());
    frames(3);
    EXPECT_EQ(counter, 2) << "it still runs in the frame of the Destroy call";
    EXPECT_EQ(Scheduler::instance().count(), 0u);
}

Routine Inner(int* value) {
    g_log.push_back("inner start");
    co_await Seconds(0.2);
    *value = 42;
    g_log.push_back("inner end");
}

Routine Outer(int* value) {
    g_log.push_back("outer start");
    co_await Inner(value);
    g_log.push_back("outer resumed with " + std::to_string(*value));
}

TEST_F(RoutineTest, AwaitingANestedRoutineWaitsForItsEnd) {
    int value = 0;
    RoutineHandle h = host->StartCoroutine(Outer(&value));
    EXPECT_EQ(g_log, (std::vector<std::string>{"outer start", "inner start"}));
    frames(2, 0.1);
    EXPECT_EQ(g_log.back(), "outer resumed with 42");
    EXPECT_FALSE(h.isRunning());
}

TEST_F(RoutineTest, StoppingAnOuterRoutineFreesItsNestedOne) {
    int value = 0;
    RoutineHandle h = host->StartCoroutine(Outer(&value));
    host->StopCoroutine(h);
    frames(5, 0.1);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(Scheduler::instance().count(), 0u);
}

class Order : public Behaviour {
public:
    void Update() override { g_log.push_back("Update"); }
    void LateUpdate() override { g_log.push_back("LateUpdate"); }
};

Routine FrameAndEnd() {
    co_await NextFrame();
    g_log.push_back("next frame");
    co_await EndOfFrame();
    g_log.push_back("end of frame");
}

TEST_F(RoutineTest, NextFrameResumesAfterUpdateAndEndOfFrameAfterLateUpdate) {
    host->gameObject()->AddComponent<Order>();
    host->StartCoroutine(FrameAndEnd());
    frame();
    EXPECT_EQ(g_log, (std::vector<std::string>{"Update", "next frame", "LateUpdate", "end of frame"}));
}

Routine Throws() {
    co_await NextFrame();
    throw std::runtime_error("routine failed");
}

TEST_F(RoutineTest, AnExceptionEndsTheRoutineAndIsLogged) {
    LogCapture log;
    RoutineHandle h = host->StartCoroutine(Throws());
    frame();
    EXPECT_FALSE(h.isRunning());
    EXPECT_TRUE(log.contains("routine failed"));
}

TEST_F(RoutineTest, FinishedWaitsForAnotherRoutine) {
    int counter = 0;
    RoutineHandle first = host->StartCoroutine(Steps(&counter));
    int64_t resumedAt = -1;
    host->StartCoroutine(WaitThenRecord([first] { return Finished(first); }, &resumedAt));
    frames(4);
    EXPECT_EQ(counter, 3);
    EXPECT_EQ(resumedAt, 2) << "the waiter comes after Steps in the same pass";
}

}  // namespace
}  // namespace engine::test
