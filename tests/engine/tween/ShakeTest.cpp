/*
 * Checks the offset paths that shakes and punches follow, then the tweens that play such paths on
 * a value. A path lists offsets from the starting value and is zero at both ends. The tween tests
 * step the shared TweenSystem by hand and check that the offset comes off again completely,
 * whether the tween runs out or is killed. Directions come from one global random generator, so a
 * test that depends on particular ones sets the seed first.
 */
#include "engine/tween/Shake.h"
#include "engine/tween/TweenSystem.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

float angleBetween(Vector3 a, Vector3 b) { return Vec3::Angle(a, b); }

struct CountCase {
    float duration;
    int vibrato;
    size_t points;  // including the zero at each end
};

class ShakePathCount : public ::testing::TestWithParam<CountCase> {};

TEST_P(ShakePathCount, HasVibratoPointsPerSecond) {
    const CountCase& c = GetParam();
    auto shake = MakeShakePath(c.duration, {1, 1, 1}, c.vibrato, 90, true);
    auto punch = MakePunchPath({1, 0, 0}, c.duration, c.vibrato, 1);
    for (const auto* path : {&shake, &punch}) {
        ASSERT_EQ(path->size(), c.points);
        EXPECT_EQ(path->front(), Vector3(0, 0, 0));
        EXPECT_EQ(path->back(), Vector3(0, 0, 0));
    }
}

// The path has duration times vibrato segments and one more point than that: 0.5 * 10 gives 5
// segments and 6 points. Very short shakes are raised to two segments, so 0.25 * 1 and a duration
// of 0 both give 3 points. The last row asks for 5000 segments and is held at kMaxShakePoints.
INSTANTIATE_TEST_SUITE_P(Sizes, ShakePathCount,
                         ::testing::Values(CountCase{1.0f, 10, 11}, CountCase{0.5f, 10, 6},
                                           CountCase{0.25f, 1, 3}, CountCase{0.0f, 10, 3},
                                           CountCase{0.5f, 10000, static_cast<size_t>(kMaxShakePoints) + 1}));

class ShakeRandomness : public ::testing::TestWithParam<float> {};

TEST_P(ShakeRandomness, TurnsAtMostThatFarFromStraightBack) {
    const float randomness = GetParam();
    SetShakeSeed(11);
    auto path = MakeShakePath(2.0f, {2, 2, 2}, 20, randomness, false);
    // Stops one pair early because the last point is zero and has no direction to measure. With 40
    // segments i runs from 1 to 38.
    for (size_t i = 1; i + 2 < path.size(); ++i) {
        EXPECT_NEAR(Vec3::Magnitude(path[i]), 2.0f, 1e-4f) << i;
        // With a randomness of 0 each swing goes straight back through the centre; the 0.1 covers
        // rounding in the angle.
        EXPECT_LE(angleBetween(path[i + 1], -path[i]), randomness + 0.1f) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Angles, ShakeRandomness, ::testing::Values(0.0f, 10.0f, 45.0f, 90.0f));

TEST(ShakePath, FadeOutShrinksLinearlyToZero) {
    auto path = MakeShakePath(1.0f, {3, 3, 3}, 10, 90, true);
    // The number of segments, 10 here, so point 5 has half the strength, 1.5.
    const float n = static_cast<float>(path.size() - 1);
    for (size_t i = 1; i + 1 < path.size(); ++i)
        EXPECT_NEAR(Vec3::Magnitude(path[i]), 3.0f * (1.0f - static_cast<float>(i) / n), 1e-4f) << i;
}

TEST(ShakePath, AnAxisOfStrengthZeroStaysStill) {
    auto path = MakeShakePath(1.0f, {5, 5, 0}, 10, 180, false);
    for (size_t i = 1; i + 1 < path.size(); ++i) {
        EXPECT_EQ(path[i].z, 0.0f);
        // The offset keeps its full length of 5 inside the xy plane; it is not a three-dimensional
        // direction with z cut off, which would come out shorter.
        EXPECT_NEAR(Vec3::Magnitude(path[i]), 5.0f, 1e-4f);
    }
}

TEST(ShakePath, TheSameSeedGivesTheSameShake) {
    SetShakeSeed(42);
    auto first = MakeShakePath(1.0f, {1, 1, 1}, 10, 90, true);
    SetShakeSeed(42);
    auto second = MakeShakePath(1.0f, {1, 1, 1}, 10, 90, true);
    // Made without setting the seed again, so it continues the random sequence and must differ.
    auto third = MakeShakePath(1.0f, {1, 1, 1}, 10, 90, true);
    EXPECT_EQ(first, second);
    EXPECT_NE(first, third);
}

TEST(PunchPath, SwingsBackScaledByElasticityAndDecays) {
    // The strength falls by a quarter per point: 1, 0.75, 0.5, 0.25. Every second point swings to
    // the other side and is also scaled by the elasticity, so path[2] has x = 2 * -0.5 * 0.75 =
    // -0.75.
    auto path = MakePunchPath({2, 0, -4}, 1.0f, 5, 0.5f);  // 5 segments
    ASSERT_EQ(path.size(), 6u);
    EXPECT_EQ(path[1], Vector3(2, 0, -4));
    EXPECT_EQ(path[2], Vector3(2, 0, -4) * (-0.5f * 0.75f));
    EXPECT_EQ(path[3], Vector3(2, 0, -4) * 0.5f);
    EXPECT_EQ(path[4], Vector3(2, 0, -4) * (-0.5f * 0.25f));
}

// A shake of a plain value, stepped by hand.
class ShakeValueTest : public ::testing::Test {
protected:
    void SetUp() override { TweenSystem::instance().clear(); }
    void TearDown() override { TweenSystem::instance().clear(); }
    static void step(double dt) { TweenSystem::instance().update(UpdateType::Normal, dt, dt); }
    std::function<Vector3()> get() {
        return [this] { return value; };
    }
    std::function<void(Vector3)> set() {
        return [this](Vector3 v) { value = v; };
    }
    // Values that show rounding: 0.1 and -7.3 have no exact binary form, and floats near 1e5 are
    // 1/128 apart. Adding an offset and subtracting it again could miss the start here.
    Vector3 value{0.1f, -7.3f, 1e5f};
};

TEST_F(ShakeValueTest, EndsExactlyWhereItStarted) {
    const Vector3 start = value;
    TweenHandle h = Shake(get(), set(), 1.0f, {3, 2, 1}, 30, 90, false, false);
    bool moved = false;
    // 70 steps of 1/60 s are about 1.17 s, past the end of the 1 s shake.
    for (int i = 0; i < 70; ++i) {
        step(1.0 / 60);
        // Guards against passing with a tween that never wrote anything.
        moved = moved || value != start;
    }
    EXPECT_TRUE(moved);
    EXPECT_FALSE(h.IsActive());
    EXPECT_EQ(value, start);
}

TEST_F(ShakeValueTest, KillTakesTheOffsetOff) {
    const Vector3 start = value;
    TweenHandle h = Punch(get(), set(), {0, 4, 0}, 1.0f);
    step(0.13);
    ASSERT_NE(value, start);
    // No step follows, so Kill itself has to restore the value.
    h.Kill();
    EXPECT_EQ(value, start);
}

TEST_F(ShakeValueTest, SnappingKeepsOffsetsWhole) {
    value = {0.5f, -7.25f, 3};  // exact in binary, so value - start shows the offset exactly
    const Vector3 start = value;
    Shake(get(), set(), 1.0f, {5, 5, 5}, 10, 90, true, false);
    for (int i = 0; i < 20; ++i) {
        step(0.03);
        Vector3 offset = value - start;
        for (int a = 0; a < 3; ++a) EXPECT_EQ(offset[a], std::round(offset[a])) << "axis " << a;
    }
}

TEST_F(ShakeValueTest, KeepsTheMotionOfCodeThatNudgesTheValue) {
    value = {0, 0, 0};
    Shake(get(), set(), 0.5f, {1, 1, 1}, 20, 90, false, false).SetEase(Ease::Linear);
    for (int i = 0; i < 40; ++i) {
        value += Vector3{0.25f, 0, 0};  // another writer moving it along x
        step(1.0 / 60);
    }
    // The nudges add up to 40 * 0.25 = 10 and the shake must add nothing in the end. A shake that
    // wrote start plus offset would wipe the nudges out.
    EXPECT_NEAR(value.x, 10.0f, 1e-4f);
    EXPECT_NEAR(value.y, 0.0f, 1e-5f);
    EXPECT_NEAR(value.z, 0.0f, 1e-5f);
}

TEST_F(ShakeValueTest, RotationShakeReturnsExactly) {
    Quaternion q = Quat::Euler(10, 20, 30);
    const Quaternion start = q;
    TweenHandle h = ShakeRotation([&] { return q; }, [&](Quaternion v) { q = v; }, 0.5f, {20, 20, 20});
    step(0.2);
    EXPECT_GT(Quat::Angle(q, start), 0.01f);
    // Brings the time to 0.6 s, past the 0.5 s duration, so the tween has let go of the local q
    // before the test returns.
    step(0.4);
    EXPECT_FALSE(h.IsActive());
    EXPECT_EQ(q, start);
}

// A negative duration, a negative vibrato and a missing getter each give a handle that is not
// active.
TEST_F(ShakeValueTest, BadArgumentsStartNothing) {
    EXPECT_FALSE(Shake(get(), set(), -1.0f, {1, 1, 1}).IsActive());
    EXPECT_FALSE(Punch(get(), set(), {1, 1, 1}, 1.0f, -3).IsActive());
    EXPECT_FALSE(Shake(nullptr, set(), 1.0f, {1, 1, 1}).IsActive());
}

}  // namespace
}  // namespace engine
