/*
 * Checks the queue that carries actions from any thread to the main thread, where an executor
 * component runs them during a frame. Tests post actions, call frame() to let the executor take
 * the waiting batch, and compare the tags left in `ran` with the expected order. The queue is
 * static and separate from the component, so posts can come before an executor exists and outlast
 * one that is disabled. For the same reason it is reset around each test.
 */
#include "game/common/InUpdateEventExecutor.h"

#include "support/WorldTest.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using engine::GameObject;
using engine::LogCapture;
using engine::LogLevel;
using engine::Ref;
using engine::World;

class Target : public engine::Behaviour {};

class ExecutorTest : public engine::test::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        InUpdateEventExecutor::ResetForTests();
    }
    // The world goes first, taking the executor with it. Clearing the static state afterwards also
    // drops queued actions, which may hold a pointer to this fixture.
    void TearDown() override {
        WorldTest::TearDown();
        InUpdateEventExecutor::ResetForTests();
    }
    // An action that records `tag` in `ran`.
    std::function<void()> note(std::string tag) {
        // The action captures the fixture, so it must not run after the test ends. `ran` needs no
        // lock because actions run on the main thread, even when they were posted from another.
        return [this, tag = std::move(tag)] { ran.push_back(tag); };
    }
    // Looks the object up by name each time and gives null when there is none.
    static InUpdateEventExecutor* executor() {
        GameObject* g = GameObject::Find("InUpdateMainThreadExecuter");
        return g ? g->GetComponent<InUpdateEventExecutor>() : nullptr;
    }
    std::vector<std::string> ran;
};

using Tags = std::vector<std::string>;

TEST_F(ExecutorTest, InitializeMakesOneHiddenExecutorKeptAcrossUnloads) {
    World& w = World::instance();
    engine::Scene& stage = w.createScene("Stage");
    w.setActiveScene(stage);
    EXPECT_FALSE(InUpdateEventExecutor::IsActive());
    InUpdateEventExecutor::Initialize();
    // The second call must find the first executor and do nothing, which the count of one below
    // confirms.
    InUpdateEventExecutor::Initialize();
    ASSERT_TRUE(InUpdateEventExecutor::IsActive());
    ASSERT_NE(executor(), nullptr);
    EXPECT_EQ(executor()->gameObject()->hideFlags(), 61);
    EXPECT_EQ(engine::FindObjectsOfType<InUpdateEventExecutor>().size(), 1u);

    // Stage was the active scene when the executor was made, so an ordinary object created there
    // would be destroyed by this unload.
    w.unloadScene(stage);
    EXPECT_TRUE(InUpdateEventExecutor::IsActive());
    InUpdateEventExecutor::ExecuteInUpdate(note("after unload"));
    frame();
    EXPECT_EQ(ran, Tags{"after unload"});
}

TEST_F(ExecutorTest, ActionsFromAnotherThreadRunOnTheMainThreadInPostingOrderNextFrame) {
    InUpdateEventExecutor::Initialize();
    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<std::thread::id> ranOn;
    std::thread worker([&] {
        for (const char* tag : {"first", "second"})
            InUpdateEventExecutor::ExecuteInUpdate([&, tag] {
                ran.push_back(tag);
                ranOn.push_back(std::this_thread::get_id());
            });
    });
    // Joining first means both posts are complete and `ran` can be read without a race.
    worker.join();
    EXPECT_TRUE(ran.empty()) << "nothing runs on the posting thread";
    frame();
    EXPECT_EQ(ran, (Tags{"first", "second"}));
    EXPECT_EQ(ranOn, (std::vector<std::thread::id>{mainThread, mainThread}));
    frame();
    EXPECT_EQ(ran.size(), 2u) << "each action runs once";
}

// The batch is fixed when the frame starts on it. An action that keeps posting itself therefore
// runs once per frame instead of holding the frame forever.
TEST_F(ExecutorTest, AnActionPostedWhileTheBatchRunsWaitsForTheNextFrame) {
    InUpdateEventExecutor::Initialize();
    InUpdateEventExecutor::ExecuteInUpdate([this] {
        ran.push_back("outer");
        InUpdateEventExecutor::ExecuteInUpdate(note("inner"));
    });
    frame();
    EXPECT_EQ(ran, Tags{"outer"});
    frame();
    EXPECT_EQ(ran, (Tags{"outer", "inner"}));
}

TEST_F(ExecutorTest, ManyThreadsPostingAtOnceLoseNothingAndKeepEachThreadsOrder) {
    constexpr int kThreads = 4;
    constexpr int kEach = 1000;
    InUpdateEventExecutor::Initialize();
    // Sized before the threads start, so the outer vector never reallocates. The inner vectors are
    // filled only by actions on the main thread.
    std::vector<std::vector<int>> seen(kThreads);
    std::atomic<bool> go{false};
    std::atomic<int> finished{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t)
        workers.emplace_back([&, t] {
            while (!go) std::this_thread::yield();
            for (int i = 0; i < kEach; ++i)
                InUpdateEventExecutor::ExecuteInUpdate([&seen, t, i] { seen[t].push_back(i); });
            // Counted after the thread's last post, so once all four are counted nothing more can
            // be queued.
            ++finished;
        });
    go = true;
    // Frames run while the workers post, so swaps race with posts.
    while (finished < kThreads) frame();
    for (auto& w : workers) w.join();
    // The last posts may have arrived after the loop's final frame took its batch, and this frame
    // collects them.
    frame();

    std::vector<int> expected(kEach);
    for (int i = 0; i < kEach; ++i) expected[static_cast<size_t>(i)] = i;
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(seen[t], expected) << "thread " << t;
}

TEST_F(ExecutorTest, ABoundActionRunsOnlyWhileItsTargetLives) {
    InUpdateEventExecutor::Initialize();
    auto* alive = GameObject::Create("alive")->AddComponent<Target>();
    auto* doomed = GameObject::Create("doomed")->AddComponent<Target>();
    // The Ref is made here, on the main thread, while the target is still alive; the worker only
    // passes it on.
    Ref<Target> doomedFromWorker(doomed);

    InUpdateEventExecutor::ExecuteInUpdate(note("plain"));
    InUpdateEventExecutor::ExecuteInUpdate(alive, note("alive"));
    InUpdateEventExecutor::ExecuteInUpdate(doomed, note("doomed"));
    // A null target counts as a dead one, so the action is dropped rather than run as if it were
    // unbound.
    InUpdateEventExecutor::ExecuteInUpdate(nullptr, note("bound to none"));
    std::thread worker([&] {
        InUpdateEventExecutor::ExecuteInUpdate(Ref<Target>(alive), note("alive via ref"));
        InUpdateEventExecutor::ExecuteInUpdate(doomedFromWorker, note("doomed via ref"));
    });
    worker.join();
    // Destroyed after every post is queued, so the target has to be checked when the action runs,
    // not when it is posted.
    engine::DestroyImmediate(doomed->gameObject());
    frame();
    EXPECT_EQ(ran, (Tags{"plain", "alive", "alive via ref"}));
}

TEST_F(ExecutorTest, AThrowingActionStopsTheBatchAndTheRestRunsNextFrame) {
    InUpdateEventExecutor::Initialize();
    InUpdateEventExecutor::ExecuteInUpdate([this] {
        ran.push_back("a");
        InUpdateEventExecutor::ExecuteInUpdate(note("posted by a"));
    });
    // The queue is now a, the thrower, c, d. The throw ends the frame after a, by which time
    // \"posted by a\" is already waiting.
    InUpdateEventExecutor::ExecuteInUpdate([] { throw std::runtime_error("download handler broke"); });
    InUpdateEventExecutor::ExecuteInUpdate(note("c"));
    InUpdateEventExecutor::ExecuteInUpdate(note("d"));
    LogCapture log;
    frame();
    EXPECT_EQ(ran, Tags{"a"});
    EXPECT_EQ(log.count(LogLevel::Exception), 1);
    EXPECT_TRUE(log.contains("download handler broke"));

    InUpdateEventExecutor::ExecuteInUpdate(note("posted after the frame"));
    frame();
    // The unrun c and d go back ahead of what was posted meanwhile, so the original posting order
    // holds across the failure.
    EXPECT_EQ(ran, (Tags{"a", "c", "d", "posted by a", "posted after the frame"}));
    EXPECT_EQ(log.count(LogLevel::Exception), 1) << "the thrower is not retried";
}

TEST_F(ExecutorTest, ActionsPostedWithoutAnExecutorRunOnceOneExists) {
    // With no executor the action simply waits in the queue; posting is not an error.
    InUpdateEventExecutor::ExecuteInUpdate(note("early"));
    frame();
    EXPECT_TRUE(ran.empty());
    InUpdateEventExecutor::Initialize();
    frame();
    EXPECT_EQ(ran, Tags{"early"});
}

TEST_F(ExecutorTest, DisablingTheExecutorClearsItAndInitializeMakesANewOne) {
    InUpdateEventExecutor::Initialize();
    Ref<InUpdateEventExecutor> first(executor());
    ASSERT_TRUE(first);
    first->setEnabled(false);
    EXPECT_FALSE(InUpdateEventExecutor::IsActive());
    // Posting still works while no executor is active, and the action is kept for the next one.
    InUpdateEventExecutor::ExecuteInUpdate(note("queued"));
    frame();
    EXPECT_TRUE(ran.empty()) << "a disabled executor runs nothing";

    InUpdateEventExecutor::Initialize();
    EXPECT_TRUE(InUpdateEventExecutor::IsActive());
    // The disabled executor still exists as an object, so the search finds it beside the new one.
    EXPECT_EQ(engine::FindObjectsOfType<InUpdateEventExecutor>().size(), 2u);
    frame();
    EXPECT_EQ(ran, Tags{"queued"});
}

TEST_F(ExecutorTest, AnEmptyActionIsRefusedWhenPosted) {
    // The error reaches the caller that made the mistake instead of surfacing in a later frame.
    EXPECT_THROW(InUpdateEventExecutor::ExecuteInUpdate(std::function<void()>{}), std::invalid_argument);
    InUpdateEventExecutor::ExecuteInUpdate(note("valid"));
    InUpdateEventExecutor::Initialize();
    frame();  // a queued empty action would throw here, ahead of the valid one
    EXPECT_EQ(ran, Tags{"valid"});
}

}  // namespace
