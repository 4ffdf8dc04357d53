/*
 * Builds sequences of tweens and plays them by stepping the shared TweenSystem by hand, comparing
 * two plain floats and a list of events with the times worked out from the timeline. The tweens
 * are linear, so an expected value is simply the share of the duration that has passed. Looping,
 * killing and refused additions are checked the same way. The system is a singleton, so it is
 * cleared around every test.
 */
#include "engine/core/Log.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

class SequenceTest : public ::testing::Test {
protected:
    void SetUp() override { TweenSystem::instance().clear(); }
    // The tweens hold lambdas that capture the fixture, so they must be gone before it is
    // destroyed.
    void TearDown() override { TweenSystem::instance().clear(); }

    TweenHandle tweenA(float end, float duration) {
        return Tween::To([this] { return a; }, [this](float v) { a = v; }, end, duration)
            .SetEase(Ease::Linear);
    }
    TweenHandle tweenB(float end, float duration) {
        return Tween::To([this] { return b; }, [this](float v) { b = v; }, end, duration)
            .SetEase(Ease::Linear);
    }
    static void step(double dt) { TweenSystem::instance().update(UpdateType::Normal, dt, dt); }

    float a = 0, b = 0;
    std::vector<std::string> events;
};

TEST_F(SequenceTest, AppendJoinInsertAndCallbacksKeepTheirTimes) {
    Sequence s = Sequence::Create();
    s.Append(tweenA(10, 1))                                    // a: 0..1
        .Join(tweenB(4, 1))                                    // b: 0..1
        .AppendCallback([&] { events.push_back("after a"); })  // at 1
        .Append(tweenA(0, 1))                                  // a: 1..2, from 10 back to 0
        .AppendInterval(0.5)                                   // nothing until 2.5
        .AppendCallback([&] { events.push_back("end"); });
    // Two appended tweens of 1 s and the 0.5 s interval; the joined tween runs beside the first
    // and adds nothing.
    EXPECT_DOUBLE_EQ(s.Duration(), 2.5);

    step(0.5);
    EXPECT_FLOAT_EQ(a, 5);
    EXPECT_FLOAT_EQ(b, 2);
    EXPECT_TRUE(events.empty());
    // This one step crosses the boundary at 1: the first tween has to finish at 10 and the
    // callback run before the second tween covers its first quarter, 10 down to 7.5.
    step(0.75);                // 1.25
    EXPECT_FLOAT_EQ(a, 7.5f);  // the second tween started from the first one's end
    EXPECT_EQ(b, 4);
    EXPECT_EQ(events, std::vector<std::string>{"after a"});
    step(1.0);  // 2.25
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 4);
    EXPECT_TRUE(s.handle().IsActive());
    step(0.25);
    EXPECT_EQ(events, (std::vector<std::string>{"after a", "end"}));
    EXPECT_FALSE(s.handle().IsActive());
}

TEST_F(SequenceTest, AppendGoesAfterTheLongestSoFar) {
    Sequence s = Sequence::Create();
    // The joined tween lasts until 2, so the last one runs from 2 to 3 and is half-way at 2.5. Had
    // it been placed after the first tween's end at 1, a would already be 0.
    s.Append(tweenA(10, 1)).Join(tweenB(10, 2)).Append(tweenA(0, 1));
    EXPECT_DOUBLE_EQ(s.Duration(), 3.0);
    step(2.5);
    EXPECT_FLOAT_EQ(a, 5);
}

TEST_F(SequenceTest, InsertPlacesATweenAtItsTime) {
    Sequence s = Sequence::Create();
    // b runs from 0.5 to 1.5, so at 0.75 it has covered a quarter of its way, 2.5.
    s.Append(tweenA(10, 1)).Insert(0.5, tweenB(10, 1));
    EXPECT_DOUBLE_EQ(s.Duration(), 1.5);
    step(0.75);
    EXPECT_FLOAT_EQ(a, 7.5f);
    EXPECT_FLOAT_EQ(b, 2.5f);
}

TEST_F(SequenceTest, RestartLoopsRewindAndRunCallbacksEachPass) {
    int calls = 0, completions = 0;
    Sequence s = Sequence::Create();
    s.Append(tweenA(10, 1)).AppendCallback([&] { ++calls; });
    s.handle().SetLoops(3).OnComplete([&] { ++completions; });
    step(0.5);
    EXPECT_FLOAT_EQ(a, 5);
    step(1.0);  // second pass, 0.5 in
    EXPECT_FLOAT_EQ(a, 5);
    EXPECT_EQ(calls, 1);
    // Reaches 3.0, the end of the third pass. The step crosses two pass ends, so the callback runs
    // twice within it and the count goes from 1 to 3.
    step(1.5);
    EXPECT_EQ(a, 10);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(completions, 1);
}

TEST_F(SequenceTest, YoyoPlaysTheTimelineBackwards) {
    Sequence s = Sequence::Create();
    s.Append(tweenA(10, 1)).Append(tweenB(10, 1));
    // The timeline is 2 s long and is played forth and back, 4 s in all. Time 2.5 shows position
    // 1.5 and time 3.5 shows position 0.5, where b is back at 0 and a is half-way.
    s.handle().SetLoops(2, LoopType::Yoyo);
    step(1.5);
    EXPECT_EQ(a, 10);
    EXPECT_FLOAT_EQ(b, 5);
    step(1.0);  // 0.5 s back from the end
    EXPECT_FLOAT_EQ(b, 5);
    step(1.0);
    EXPECT_FLOAT_EQ(a, 5);
    EXPECT_EQ(b, 0);
    step(0.5);
    EXPECT_EQ(a, 0);
    EXPECT_FALSE(s.handle().IsActive());
}

TEST_F(SequenceTest, KillEndsTheChildrenWithoutCompleting) {
    int completions = 0;
    // The child and the sequence share one counter, so the zero at the end covers both.
    TweenHandle child = tweenA(10, 1).OnComplete([&] { ++completions; });
    Sequence s = Sequence::Create();
    s.Append(child);
    s.handle().OnComplete([&] { ++completions; });
    step(0.5);
    s.handle().Kill();
    step(1);
    EXPECT_FALSE(child.IsActive());
    EXPECT_FLOAT_EQ(a, 5);
    EXPECT_EQ(completions, 0);
}

TEST_F(SequenceTest, ChildrenDoNotRunOnTheirOwn) {
    Sequence s = Sequence::Create();
    s.AppendInterval(1).Append(tweenA(10, 1));
    step(0.5);
    EXPECT_EQ(a, 0);
    // The appended tween is still active but does not count as playing by itself.
    EXPECT_EQ(Tween::TotalPlaying(), 1);  // the sequence only
}

TEST_F(SequenceTest, RefusesWhatItCannotPlay) {
    LogCapture log;
    Sequence s = Sequence::Create();
    TweenHandle endless = tweenA(1, 1).SetLoops(kInfiniteLoops);
    s.Append(endless);
    EXPECT_TRUE(log.contains("endless loops"));
    s.Append(endless);  // already in this sequence
    EXPECT_TRUE(log.contains("already started or in a sequence"));
    s.Append(TweenHandle());
    EXPECT_TRUE(log.contains("has ended or was never created"));
    step(0.1);
    s.Append(tweenB(1, 1));
    EXPECT_TRUE(log.contains("the sequence has already started"));
    // The endless tween counts for a single pass of 1 s; the three later appends were refused and
    // add nothing.
    EXPECT_DOUBLE_EQ(s.Duration(), 1.0);
}

}  // namespace
}  // namespace engine
