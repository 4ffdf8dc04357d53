/*
 * Checks the tween engine by stepping its one shared system by hand and looking at what the tweens
 * did. A test creates tweens through Tween::To or the fixture's helper, advances TweenSystem with
 * chosen time steps, then compares the value the setter wrote, the state of the handle and the
 * number of callbacks run. No real clock takes part, so expected values follow from plain
 * arithmetic on the step sizes. Two parameterised tables cover the loop types and the ways a tween
 * can end, and the remaining tests each take one rule or edge case.
 */
#include "engine/core/Log.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

// A float tweened through a getter and a setter, stepped by hand.
class TweenTest : public ::testing::Test {
protected:
    void SetUp() override { TweenSystem::instance().clear(); }
    // The setters capture the fixture or locals of the test by reference, so a tween left in the
    // shared system must not be stepped once the test is over.
    void TearDown() override { TweenSystem::instance().clear(); }

    // Both lambdas work on the fixture's own value. The setter also counts its calls, which lets a
    // test tell "not written" from "written with the same number".
    TweenHandle to(float end, float duration) {
        return Tween::To([this] { return value; },
                         [this](float v) {
                             value = v;
                             ++writes;
                         },
                         end, duration);
    }
    // Passes dt as both the scaled and the unscaled time, so the two cannot differ here. A test
    // that needs a time scale calls update directly.
    static void step(double dt, UpdateType type = UpdateType::Normal) {
        TweenSystem::instance().update(type, dt, dt);
    }

    float value = 0;
    int writes = 0;
};

TEST_F(TweenTest, StartsFromTheValueAtItsStartNotAtCreation) {
    to(10, 1).SetEase(Ease::Linear).SetDelay(0.5f);
    value = 4;  // changed after creation, before the delay ends
    step(0.25);
    EXPECT_EQ(value, 4);
    EXPECT_EQ(writes, 0);
    value = 6;
    step(0.25);  // delay over: starts from 6, no time left to advance
    EXPECT_FLOAT_EQ(value, 6);
    // From 6 to 10 in 1 s, half way is 6 + 4 * 0.5 = 8. Had the start been read at creation, it
    // would have been 0.
    step(0.5);
    EXPECT_FLOAT_EQ(value, 8);
    step(0.5);
    EXPECT_EQ(value, 10);
}

TEST_F(TweenTest, LeftoverOfTheDelayIsPlayed) {
    to(10, 1).SetEase(Ease::Linear).SetDelay(0.5f);
    // One step covers the 0.5 s delay and leaves 0.25 s, which moves the value to 10 * 0.25 = 2.5.
    step(0.75);
    EXPECT_FLOAT_EQ(value, 2.5f);
}

TEST_F(TweenTest, WithoutAnEaseItUsesOutQuad) {
    to(8, 1);
    step(0.5);
    EXPECT_FLOAT_EQ(value, 6);  // 8 * (1 - 0.5^2)
}

// The length of expected also sets how many steps the test takes. A row needs two entries for each
// loop, because the tween must be finished after its last entry.
struct LoopCase {
    const char* name;
    LoopType type;
    int loops;
    std::vector<float> expected;  // after each 0.5 s step of a 1 s Linear tween from 0 to 10
};

class TweenLoops : public TweenTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(TweenLoops, FollowTheLoopType) {
    const LoopCase& c = GetParam();
    TweenHandle h = to(10, 1).SetEase(Ease::Linear).SetLoops(c.loops, c.type);
    for (size_t i = 0; i < c.expected.size(); ++i) {
        step(0.5);
        EXPECT_FLOAT_EQ(value, c.expected[i]) << "after step " << i + 1;
    }
    EXPECT_FALSE(h.IsActive());
}

// Where one loop ends and another follows, Restart already shows the new start, 0, and shows 10
// only at the very end. Yoyo shows the turning point itself, so an even loop count finishes at 0.
// Incremental adds the 10 of each loop to the last, ending at 30.
INSTANTIATE_TEST_SUITE_P(
    Types, TweenLoops,
    ::testing::Values(LoopCase{"Once", LoopType::Restart, 1, {5, 10}},
                      LoopCase{"Restart", LoopType::Restart, 2, {5, 0, 5, 10}},
                      LoopCase{"Yoyo", LoopType::Yoyo, 3, {5, 10, 5, 0, 5, 10}},
                      LoopCase{"YoyoEvenEndsAtStart", LoopType::Yoyo, 2, {5, 10, 5, 0}},
                      LoopCase{"Incremental", LoopType::Incremental, 3, {5, 10, 15, 20, 25, 30}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(TweenTest, EndlessYoyoRunsUntilKilled) {
    TweenHandle h = to(10, 0.5f).SetEase(Ease::Linear).SetLoops(kInfiniteLoops, LoopType::Yoyo);
    // Each starts at the opposite extreme, so the checks below can pass only through values the
    // tween really wrote.
    float lowest = 10, highest = 0;
    for (int i = 0; i < 1000; ++i) {
        // A 0.1 s step of a 0.5 s loop moves the value by 2, and 1000 steps make about 200 loops.
        // The bounds of 1 and 9 leave room for rounding that builds up over that many steps.
        step(0.1);
        lowest = std::min(lowest, value);
        highest = std::max(highest, value);
    }
    EXPECT_TRUE(h.IsActive());
    EXPECT_LT(lowest, 1.0f);
    EXPECT_GT(highest, 9.0f);
    h.Kill();
    float at = value;
    step(0.1);
    EXPECT_FALSE(h.IsActive());
    EXPECT_EQ(value, at);
}

// How a tween ends, and which callbacks that runs.
struct EndCase {
    const char* name;
    // Called once, half way through the tween. The rows use lambdas without captures, since only
    // those convert to a plain function pointer.
    void (*end)(TweenHandle);
    int completions;
    float value;
};

class TweenEnds : public TweenTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(TweenEnds, RunCompletionOnlyWhenCompleted) {
    const EndCase& c = GetParam();
    int completed = 0, killed = 0;
    TweenHandle h =
        to(10, 1).SetEase(Ease::Linear).OnComplete([&] { ++completed; }).OnKill([&] { ++killed; });
    step(0.5);
    c.end(h);
    // These 2.5 s go well past the 1 s duration. They let the untouched tween run out, and would
    // show a second callback or a late write from one that was ended early.
    for (int i = 0; i < 5; ++i) step(0.5);
    EXPECT_EQ(completed, c.completions);
    // The kill callback runs exactly once however the tween ends, also when it simply runs out.
    EXPECT_EQ(killed, 1);
    EXPECT_FLOAT_EQ(value, c.value);
    EXPECT_FALSE(h.IsActive());
    EXPECT_FALSE(h.IsPlaying());
}

// A plain kill leaves the value at the half-way 5 and skips completion. Kill(true) goes to the end
// value and completes first, so its row matches that of Complete.
INSTANTIATE_TEST_SUITE_P(
    Ways, TweenEnds,
    ::testing::Values(EndCase{"RunsOut", [](TweenHandle) {}, 1, 10},
                      EndCase{"Killed", [](TweenHandle h) { h.Kill(); }, 0, 5},
                      EndCase{"Completed", [](TweenHandle h) { h.Complete(); }, 1, 10},
                      EndCase{"KilledCompleting", [](TweenHandle h) { h.Kill(true); }, 1, 10},
                      EndCase{"KilledByKillAll", [](TweenHandle) { Tween::KillAll(); }, 0, 5}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(TweenTest, CompleteBeforeTheStartJumpsToTheEnd) {
    int completed = 0;
    TweenHandle h = to(10, 1).SetDelay(3).OnComplete([&] { ++completed; });
    // No step has run, so the 3 s delay is untouched and the tween has not started. Completing
    // must still write the end value and run the callback.
    h.Complete();
    EXPECT_EQ(value, 10);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, CompleteOfAnEndlessLoopStopsAtTheEndValue) {
    TweenHandle h = to(10, 1).SetLoops(kInfiniteLoops, LoopType::Yoyo);
    // After 1.5 s the yoyo is half way through its second, backward pass. Completing still goes to
    // 10, not to the 0 that this pass was heading for.
    step(1.5);
    h.Complete();
    EXPECT_EQ(value, 10);
    EXPECT_FALSE(h.IsActive());
}

TEST_F(TweenTest, FinishedHandleStaysSafeAfterItsSlotIsReused) {
    TweenHandle old = to(10, 1);
    step(2);
    ASSERT_FALSE(old.IsActive());
    float other = 0;
    TweenHandle fresh = Tween::To([&] { return other; }, [&](float v) { other = v; }, 1, 1);
    EXPECT_EQ(fresh.index(), old.index());  // the pool reused the slot
    old.Kill();
    // Calls through the stale handle must change nothing. If they reached the new tween in the
    // same slot, the 5 s delay would keep other at 0 below and the callback would fail the test.
    old.SetDelay(5).SetEase(Ease::Linear).OnComplete([] { FAIL(); });
    EXPECT_TRUE(fresh.IsActive());
    EXPECT_FALSE(old.IsActive());
    EXPECT_EQ(old.Elapsed(), 0.0);
    step(2);
    EXPECT_EQ(other, 1);
    EXPECT_FALSE(TweenHandle().IsActive());
}

TEST_F(TweenTest, PausedTweensHoldTheirPlace) {
    TweenHandle h = to(10, 1).SetEase(Ease::Linear);
    step(0.25);
    h.Pause();
    EXPECT_TRUE(h.IsActive());
    EXPECT_FALSE(h.IsPlaying());
    EXPECT_EQ(Tween::TotalPlaying(), 0);
    // Five times the whole duration passes while paused, yet neither the value nor the elapsed
    // time moves. After Play, another 0.25 s gives 0.5 s elapsed and a value of 5.
    step(5);
    EXPECT_FLOAT_EQ(value, 2.5f);
    h.Play();
    step(0.25);
    EXPECT_FLOAT_EQ(value, 5);
    EXPECT_DOUBLE_EQ(h.Elapsed(), 0.5);
}

TEST_F(TweenTest, IndependentTweensIgnoreTheTimeScale) {
    float other = 0;
    to(10, 1).SetEase(Ease::Linear).SetUpdate(UpdateType::Normal, true);
    Tween::To([&] { return other; }, [&](float v) { other = v; }, 10, 1).SetEase(Ease::Linear);
    TweenSystem::instance().update(UpdateType::Normal, 0.0, 0.5);  // time scale 0
    EXPECT_FLOAT_EQ(value, 5);
    EXPECT_EQ(other, 0);
}

TEST_F(TweenTest, EachUpdateTypeStepsOnlyItsOwn) {
    float late = 0, fixed = 0;
    to(10, 1).SetEase(Ease::Linear);
    Tween::To([&] { return late; }, [&](float v) { late = v; }, 10, 1)
        .SetEase(Ease::Linear)
        .SetUpdate(UpdateType::Late);
    Tween::To([&] { return fixed; }, [&](float v) { fixed = v; }, 10, 1)
        .SetEase(Ease::Linear)
        .SetUpdate(UpdateType::Fixed);
    step(0.5, UpdateType::Late);
    EXPECT_EQ(value, 0);
    EXPECT_FLOAT_EQ(late, 5);
    EXPECT_EQ(fixed, 0);
    step(0.2, UpdateType::Fixed);
    EXPECT_FLOAT_EQ(fixed, 2);
    EXPECT_EQ(value, 0);
}

TEST_F(TweenTest, RelativeAndFrom) {
    value = 3;
    // Relative makes the 2 an offset from the start value, so the tween ends at 3 + 2 = 5.
    to(2, 1).SetEase(Ease::Linear).SetRelative();
    step(1);
    EXPECT_EQ(value, 5);

    value = 3;
    // From swaps the ends: the tween starts at the given 10 and runs back to 3, the value found at
    // its start.
    TweenHandle from = to(10, 1).SetEase(Ease::Linear).From();
    step(0.0);
    EXPECT_EQ(value, 10);  // jumps to the "from" value as it starts
    step(1);
    EXPECT_EQ(value, 3);
    EXPECT_FALSE(from.IsActive());
}

TEST_F(TweenTest, QuaternionsTurnAlongTheShortArc) {
    Quaternion q = Quat::Identity();
    Tween::To([&] { return q; }, [&](Quaternion v) { q = v; }, Quat::Euler(0, 90, 0), 1)
        .SetEase(Ease::Linear);
    step(0.5);
    EXPECT_NEAR(Quat::Angle(q, Quat::Euler(0, 45, 0)), 0.0f, 0.05f);
    step(0.5);
    EXPECT_EQ(q, Quat::Normalize(Quat::Euler(0, 90, 0)));
}

TEST_F(TweenTest, IncrementalRotationsKeepTurning) {
    Quaternion q = Quat::Identity();
    TweenHandle h = Tween::To([&] { return q; }, [&](Quaternion v) { q = v; }, Quat::Euler(0, 90, 0), 1)
                        .SetEase(Ease::Linear)
                        .SetLoops(3, LoopType::Incremental);
    // 1.5 s is one full turn of 90 plus half of the next, so 135. The total of 270 is past a half
    // turn, where blending straight to the final rotation would take the short arc the other way.
    step(1.5);
    EXPECT_NEAR(Quat::Angle(q, Quat::Euler(0, 135, 0)), 0.0f, 0.05f);
    step(1.5);
    EXPECT_FALSE(h.IsActive());
    EXPECT_NEAR(Quat::Angle(q, Quat::Euler(0, 270, 0)), 0.0f, 0.05f);
}

TEST_F(TweenTest, ZeroDurationJumpsToTheEndAtItsFirstUpdate) {
    int completed = 0;
    TweenHandle once = to(7, 0).OnComplete([&] { ++completed; });
    EXPECT_EQ(value, 0);
    step(0.0);
    EXPECT_EQ(value, 7);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(once.IsActive());

    // A loop with no duration uses up no time, so an update must not try to play loops until its
    // time is spent. It writes the end value and stays active.
    TweenHandle endless = to(3, 0).SetLoops(kInfiniteLoops);
    for (int i = 0; i < 3; ++i) step(0.1);
    EXPECT_EQ(value, 3);
    EXPECT_TRUE(endless.IsActive());
}

TEST_F(TweenTest, CompletingByTargetLeavesTweensStartedByCallbacksAlone) {
    Object target;
    TweenHandle next;
    // The callback starts a second tween on the same target while Complete(&target) is still at
    // work. That call must count and finish only the tween that was there when it began.
    to(10, 1).SetTarget(&target).OnComplete([&] { next = to(20, 1).SetTarget(&target); });
    EXPECT_EQ(Tween::Complete(&target), 1);
    EXPECT_EQ(value, 10);
    EXPECT_TRUE(next.IsActive());
    EXPECT_TRUE(Tween::IsTweening(&target));
}

TEST_F(TweenTest, VectorsMoveOnEveryAxis) {
    Vector3 v{1, 2, 3};
    Tween::To([&] { return v; }, [&](Vector3 x) { v = x; }, Vector3{3, 2, -1}, 2).SetEase(Ease::Linear);
    step(1);
    EXPECT_EQ(v, (Vector3{2, 2, 1}));
}

TEST_F(TweenTest, ColoursBlendEveryChannelIncludingAlpha) {
    Color c{1, 0, 0, 0};
    Vector4 v4{0, 0, 0, 0};
    Tween::To([&] { return c; }, [&](Color x) { c = x; }, Color{0, 1, 0.5f, 1}, 1).SetEase(Ease::Linear);
    Tween::To([&] { return v4; }, [&](Vector4 x) { v4 = x; }, Vector4{4, 8, -4, 2}, 1).SetEase(Ease::Linear);
    // A quarter of the way, red has fallen from 1 to 0.75 and blue has risen to 0.5 * 0.25 =
    // 0.125. These fractions are exact in binary, so no tolerance is needed.
    step(0.25);
    EXPECT_EQ(c, (Color{0.75f, 0.25f, 0.125f, 0.25f}));
    EXPECT_EQ(v4, (Vector4{1, 2, -1, 0.5f}));
    step(0.75);
    EXPECT_EQ(c, (Color{0, 1, 0.5f, 1}));
}

TEST_F(TweenTest, SnappingRoundsTheWrittenValue) {
    Vector2 v{0, 0};
    TweenHandle h =
        Tween::To([&] { return v; }, [&](Vector2 x) { v = x; }, Vector2{10, -10}, 1).SetEase(Ease::Linear);
    // Set directly on the live tween before its first step. At 0.33 the raw values are 3.3 and
    // -3.3, which are written as 3 and -3.
    TweenSystem::instance().alive(h)->snapping = true;
    step(0.33);
    EXPECT_EQ(v, (Vector2{3, -3}));
}

TEST_F(TweenTest, TweensCreatedInAnUpdateStartInTheNextOne) {
    float second = 0;
    TweenHandle spawned;
    to(1, 0.5f).SetEase(Ease::Linear).OnComplete([&] {
        spawned =
            Tween::To([&] { return second; }, [&](float v) { second = v; }, 10, 1).SetEase(Ease::Linear);
    });
    // The first tween ends exactly here, so the second is created in the middle of the update. It
    // must not be stepped by the update that is still running.
    step(0.5);
    ASSERT_TRUE(spawned.IsActive());
    EXPECT_EQ(second, 0);
    EXPECT_EQ(spawned.Elapsed(), 0.0);
    step(0.5);
    EXPECT_FLOAT_EQ(second, 5);  // exactly one step, not two
}

TEST_F(TweenTest, CallbacksMayKillTweensIncludingThemselves) {
    float other = 0;
    int updates = 0;
    TweenHandle victim = Tween::To([&] { return other; }, [&](float v) { other = v; }, 10, 1);
    // Declared before the tween is made so that the callback can capture it by reference. The
    // handle is assigned before the first step runs the callback.
    TweenHandle self;
    self = to(10, 1).OnUpdate([&] {
        ++updates;
        victim.Kill();
        self.Kill();
        // Replacing its own callbacks from inside one is harmless too.
        self.OnUpdate([] {});
    });
    step(0.25);
    step(0.25);
    EXPECT_EQ(updates, 1);
    EXPECT_FALSE(self.IsActive());
    EXPECT_FALSE(victim.IsActive());
}

TEST_F(TweenTest, ACallbackThatThrowsIsLoggedAndTheFrameGoesOn) {
    LogCapture log;
    float other = 0;
    to(1, 0.1f).OnComplete([] { throw std::runtime_error("boom"); });
    // Ends in the same step as the tween that throws. Its reaching 1 shows that the update carried
    // on after the exception.
    Tween::To([&] { return other; }, [&](float v) { other = v; }, 1, 0.1f);
    step(0.2);
    EXPECT_TRUE(log.contains("boom"));
    EXPECT_EQ(other, 1);
}

TEST_F(TweenTest, BadSettingsAreRefusedWithAnError) {
    LogCapture log;
    TweenHandle h = to(10, -1);  // duration
    EXPECT_TRUE(log.contains("duration -1"));
    h.SetLoops(0);
    EXPECT_TRUE(log.contains("loop count 0"));
    h.SetDelay(-2);
    EXPECT_TRUE(log.contains("delay -2"));
    // A std::function with no target cannot be called, so no tween is made and the returned handle
    // is inactive.
    TweenHandle none = Tween::To(
        std::function<float()>{}, [](float) {}, 1, 1);
    EXPECT_FALSE(none.IsActive());
    EXPECT_TRUE(log.contains("getter and a setter"));
    // One error for each refusal: duration, loop count, delay and empty getter.
    EXPECT_EQ(log.count(LogLevel::Error), 4);
}

TEST_F(TweenTest, SettingsAfterTheStartAreIgnoredWithAWarning) {
    LogCapture log;
    TweenHandle h = to(10, 1).SetEase(Ease::Linear);
    step(0.5);
    // Two late settings give two warnings. Had either been accepted, the tween would still be
    // active at 1 s.
    h.SetDelay(10).SetLoops(3);
    EXPECT_EQ(log.count(LogLevel::Warning), 2);
    step(0.5);
    EXPECT_EQ(value, 10);
    EXPECT_FALSE(h.IsActive());
}

TEST_F(TweenTest, ThePoolDoesNotGrowInSteadyUse) {
    size_t afterFirst = 0;
    for (int round = 0; round < 20; ++round) {
        // All 50 tweens last 0.1 s and finish in the 0.2 s step, so their slots are free before
        // the next round. Later rounds should fit in the pool that the first one grew.
        for (int i = 0; i < 50; ++i) to(1, 0.1f);
        step(0.2);
        if (round == 0) afterFirst = TweenSystem::instance().poolSize();
    }
    EXPECT_EQ(TweenSystem::instance().poolSize(), afterFirst);
}

}  // namespace
}  // namespace engine
