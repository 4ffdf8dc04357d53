/*
 * Steps routines frame by frame and checks when each wait resumes, in what order, and what is let
 * go when a routine ends. A test starts a routine on a host component, which runs it to its first
 * wait inside the call; each frame() then advances the world and resumes the waits that are due.
 * Routines report through pointers to the test's locals or through a shared log, so those must
 * outlive any step that can still run. The later tests count shared_ptr references to show that a
 * wait gives up its arguments once.
 */
#include "engine/routine/Routine.h"
#include "engine/routine/Scheduler.h"
#include "support/WorldTest.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine::test {
namespace {

// Adds nothing to Behaviour; the tests just need a component that can own routines.
class Host : public Behaviour {};

// Written by routines and components that have no link to the fixture, hence a global. SetUp
// clears it, or one test's entries would show up in the next.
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

// Takes a function that makes the wait, not the wait itself, so the awaiter is created inside the
// routine when it starts. The caller's variable is written on resume and must still exist then.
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
    // Frames last 0.1 s, so 0.3 s takes 3 frames; at time scale 0.5 each frame adds 0.05 s and it
    // takes 6. Real seconds ignore the scale and take 3 even when paused. A wait of zero seconds
    // still gives up the current frame.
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
        // The expected frames are counted from the start of each case, so the frame count must
        // begin again. The reset also takes the old host away, so a new one is made.
        World::instance().reset();
        host = GameObject::Create("host")->AddComponent<Host>();
        Time::setTimeScale(c.timeScale);
        int64_t resumedAt = -1;
        host->StartCoroutine(WaitThenRecord(c.wait, &resumedAt));
        // Stops at the first resume; a wait that never ends leaves -1 after 30 frames, which is
        // what the paused case expects.
        for (int i = 0; i < 30 && resumedAt < 0; ++i) frame(0.1);
        EXPECT_EQ(resumedAt, c.resumeFrame);
    }
}

// The counter reads 1 after the start, 2 after one frame and 3 after two. The last increment and
// the end of the routine fall in the same step.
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
    // A handle can be built from a bare number; with no live routine behind it, it must answer
    // false.
    EXPECT_FALSE(RoutineHandle(1).isRunning());
}

TEST_F(RoutineTest, RoutineEndsOnItsOwnAndItsHandleReportsIt) {
    int counter = 0;
    RoutineHandle h = host->StartCoroutine(Steps(&counter));
    frames(2);
    EXPECT_EQ(counter, 3);
    EXPECT_FALSE(h.isRunning());
    // A finished routine has also left the scheduler by the end of that frame, not just stopped
    // running.
    EXPECT_EQ(Scheduler::instance().count(), 0u);
}

TEST_F(RoutineTest, AnInactiveHostRefusesToStartARoutine) {
    host->gameObject()->SetActive(false);
    int counter = 0;
    LogCapture log;
    RoutineHandle h = host->StartCoroutine(Steps(&counter));
    EXPECT_FALSE(h);
    // Zero also shows that calling Steps runs none of its body; the body first runs inside
    // StartCoroutine, which refuses here before reaching it.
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
    // Activating the host again must not revive the routine: deactivation ended it, it did not
    // pause it.
    host->gameObject()->SetActive(true);
    frames(2);
    EXPECT_EQ(after, 1) << "a deactivated routine does not come back";
}

// Unlike deactivating the object, disabling the component leaves its routines alone, so all three
// steps happen.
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
    // Destruction takes effect after the routines of the coming frame: 1 at the start, 2 in that
    // frame, and the third step never comes.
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
    // Inner starts at once within this step, and Outer resumes when it has ended, so the value it
    // then reads is already set.
    co_await Inner(value);
    g_log.push_back("outer resumed with " + std::to_string(*value));
}

TEST_F(RoutineTest, AwaitingANestedRoutineWaitsForItsEnd) {
    int value = 0;
    RoutineHandle h = host->StartCoroutine(Outer(&value));
    EXPECT_EQ(g_log, (std::vector<std::string>{"outer start", "inner start"}));
    // Two frames of 0.1 s cover Inner's 0.2 s. Outer resumes and ends in the same frame, with no
    // extra frame for the return.
    frames(2, 0.1);
    EXPECT_EQ(g_log.back(), "outer resumed with 42");
    EXPECT_FALSE(h.isRunning());
}

TEST_F(RoutineTest, StoppingAnOuterRoutineFreesItsNestedOne) {
    int value = 0;
    RoutineHandle h = host->StartCoroutine(Outer(&value));
    host->StopCoroutine(h);
    // Five frames are more than Inner's 0.2 s, so a nested routine left behind would have set the
    // value by now.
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
    // Order sits on the same object as the host and marks both update phases, so the log shows
    // where each resume falls between them.
    host->gameObject()->AddComponent<Order>();
    host->StartCoroutine(FrameAndEnd());
    frame();
    EXPECT_EQ(g_log, (std::vector<std::string>{"Update", "next frame", "LateUpdate", "end of frame"}));
}

Routine Throws() {
    co_await NextFrame();
    // Thrown after a wait, so it surfaces in the scheduler's frame step and not in the
    // StartCoroutine call. There it must be caught and logged, or it would leave frame().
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
    // The handle is captured by value. Steps ends in frame 2, and the waiter, started after it,
    // sees that later in the same pass, so it resumes in frame 2 and not 3.
    host->StartCoroutine(WaitThenRecord([first] { return Finished(first); }, &resumedAt));
    frames(4);
    EXPECT_EQ(counter, 3);
    EXPECT_EQ(resumedAt, 2) << "the waiter comes after Steps in the same pass";
}

// --- what a wait owns ------------------------------------------------------------------------
// The routine waits until *flag > 0, then one more frame. The test holds two references of its
// own so that a reference released once too often shows as a wrong count, never as a free.

const std::string kLongTag(64, 't');  // past the short-string buffer: a double free would show

bool FlagSet(const std::shared_ptr<int>& flag) { return *flag > 0; }

// Two references while waiting: the parameter in the routine's frame and the copy bound to the
// wait. Once the wait is over only the parameter is left.
Routine BoundArgument(std::shared_ptr<int> flag, int* done) {
    co_await Until([](const std::shared_ptr<int>& f) { return *f > 0; }, flag);
    co_await NextFrame();
    ++*done;
}

// The tag is never empty here, so the wait hangs on the flag alone. The temporary string lives
// until the whole co_await expression ends, across the suspension.
Routine WhileWithTemporaryString(std::shared_ptr<int> flag, int* done) {
    co_await While(
        [](const std::shared_ptr<int>& f, const std::string& tag) { return *f == 0 || tag.empty(); }, flag,
        std::string(kLongTag));
    co_await NextFrame();
    ++*done;
}

// Three references while waiting: the parameter, the capture in isSet and the capture in the
// wait's copy of isSet. The variable isSet lives to the end of the body, so two remain afterwards.
Routine BoundFunction(std::shared_ptr<int> flag, int* done) {
    std::function<bool()> isSet = [flag] { return FlagSet(flag); };
    co_await Until([](const std::function<bool()>& f) { return f(); }, isSet);
    co_await NextFrame();
    ++*done;
}

// The awaiter variable is still in scope at the next wait, yet only the parameter's reference
// remains: awaiting it must empty it of its condition.
Routine NamedAwaiter(std::shared_ptr<int> flag, int* done) {
    auto wait = Until([flag] { return FlagSet(flag); });
    co_await wait;
    co_await NextFrame();
    ++*done;
}

// Counts as with the std::function: parameter, the named lambda's capture and the wait's copy make
// 3, then 2 while the lambda stays in scope.
Routine NamedLambda(std::shared_ptr<int> flag, int* done) {
    auto isSet = [flag] { return FlagSet(flag); };
    co_await Until(isSet);
    co_await NextFrame();
    ++*done;
}

// The zero-second wait puts the Until into a resumed step, so its arguments are bound while the
// scheduler runs and not during the start call.
Routine NestedWaiter(std::shared_ptr<int> flag, std::string tag) {
    co_await Seconds(0);
    co_await Until([](const std::shared_ptr<int>& f, const std::string& t) { return *f > 0 && !t.empty(); },
                   flag, tag);
}

// Three references while waiting: this routine's parameter, the nested one's and the nested wait's
// copy. When the nested routine ends its whole frame goes, which leaves 1.
Routine NestedWithTemporaries(std::shared_ptr<int> flag, int* done) {
    co_await NestedWaiter(flag, std::string(kLongTag));
    co_await NextFrame();
    ++*done;
}

struct OwnershipCase {
    const char* name;
    Routine (*routine)(std::shared_ptr<int>, int*);
    long heldWhileWaiting;  // references the routine holds, its frames and its wait together
    long heldAfterWait;     // once the wait is over, at the routine's next frame wait
};

TEST_F(RoutineTest, WaitsReleaseWhatTheyHoldExactlyOnce) {
    const OwnershipCase cases[] = {
        {"until, shared_ptr argument", BoundArgument, 2, 1},
        {"while, shared_ptr and temporary string arguments", WhileWithTemporaryString, 2, 1},
        {"until, std::function argument", BoundFunction, 3, 2},
        {"awaiter in a named variable", NamedAwaiter, 2, 1},
        {"lambda in a named variable", NamedLambda, 3, 2},
        {"nested routine taking temporaries", NestedWithTemporaries, 3, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World::instance().reset();
        host = GameObject::Create("host")->AddComponent<Host>();
        auto flag = std::make_shared<int>(0);
        const auto keep = flag;
        int done = 0;
        RoutineHandle h = host->StartCoroutine(c.routine(flag, &done));
        // Several frames test the condition repeatedly; a copy leaked or dropped on each test
        // would change the count below.
        frames(3);
        EXPECT_EQ(flag.use_count() - 2, c.heldWhileWaiting);
        *flag = 1;
        // The condition now holds, so the routine resumes, lets go of the wait and stops at its
        // NextFrame, before done is raised.
        frame();
        EXPECT_EQ(done, 0);
        EXPECT_EQ(flag.use_count() - 2, c.heldAfterWait);
        frame();
        EXPECT_EQ(done, 1);
        EXPECT_FALSE(h.isRunning());
        EXPECT_EQ(flag.use_count(), 2);
    }
}

TEST_F(RoutineTest, StoppingAWaitingRoutineReleasesWhatItsWaitHolds) {
    auto flag = std::make_shared<int>(0);
    const auto keep = flag;
    int done = 0;
    RoutineHandle h = host->StartCoroutine(BoundArgument(flag, &done));
    frame();
    // The test's two, the routine's parameter and the wait's copy. Stopping must drop the last two
    // at once, without waiting for a frame.
    EXPECT_EQ(flag.use_count(), 4);
    host->StopCoroutine(h);
    EXPECT_EQ(flag.use_count(), 2);
    EXPECT_EQ(done, 0);
}

// Moves the token into the wait, so the routine's own parameter is left empty and releasing the
// wait destroys the token.
Routine WaitOnToken(std::shared_ptr<int> token, int* after) {
    co_await Until([](const std::shared_ptr<int>& t) { return *t > 0; }, std::move(token));
    ++*after;
    co_await NextFrame();
}

TEST_F(RoutineTest, AWaitsArgumentMayStopItsRoutineAsItIsReleased) {
    Host* h = host;
    // The deleter calls back into the scheduler while a wait is being released, so the release
    // must cope with its own routine being stopped underneath it.
    auto token = std::shared_ptr<int>(new int(0), [h](int* p) {
        h->StopAllCoroutines();  // the wait held the last reference
        delete p;
    });
    // Kept raw because a shared_ptr here would hold the token alive and the deleter would not run
    // on release. It is valid only until the wait lets go.
    int* value = token.get();
    int after = 0;
    host->StartCoroutine(WaitOnToken(std::move(token), &after));
    frame();
    *value = 1;
    frames(2);
    EXPECT_EQ(after, 0) << "a routine stopped before it resumes does not run on";
    EXPECT_EQ(Scheduler::instance().count(), 0u);
}

}  // namespace
}  // namespace engine::test
