/*
 * Pins down the scalar helpers at the places where simple formulas go wrong: wrap-around, zero
 * lengths, inverted ranges, half-way rounding and values too large for an int. Tables of cases
 * drive the larger tests, with a trace naming the inputs that failed.
 */
#include "engine/math/Mathf.h"

#include <gtest/gtest.h>

#include <limits>

namespace engine {
namespace {

TEST(MathfDeltaAngle, IsTheShortestSignedDifference) {
    struct Case {
        float current, target, delta;
    };
    // From 0 to 190 is 190 - 360 = -170. A half turn reads as +180 whichever side it is written
    // from.
    const Case cases[] = {
        {0, 90, 90},   {0, 190, -170}, {0, 180, 180}, {0, -180, 180}, {350, 10, 20},     {10, 350, -20},
        {10, -350, 0}, {720, 0, 0},    {-45, 45, 90}, {0, 540, 180},  {30, 30.5f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.current << " -> " << c.target);
        EXPECT_NEAR(Mathf::DeltaAngle(c.current, c.target), c.delta, 1e-4f);
    }
    for (float target = -1000.0f; target <= 1000.0f; target += 7.3f) {
        const float d = Mathf::DeltaAngle(13.0f, target);
        EXPECT_GE(d, -180.0f);
        EXPECT_LE(d, 180.0f);
    }
}

TEST(MathfApproximately, UsesARelativeTolerance) {
    struct Case {
        float a, b;
        bool same;
    };
    // The tolerance scales with the magnitude: 1000 allows about 0.001, so a gap of 0.01 fails.
    // Next to zero that product vanishes, so the denormal case needs a tiny absolute floor, one
    // still below 1e-30.
    const Case cases[] = {
        {1.0f, 1.0f, true},
        {1.0f, 1.0f + 5e-7f, true},
        {1.0f, 1.00001f, false},
        {1e6f, 1e6f + 0.5f, true},  // 1e-6 of a million is 1
        {1e6f, 1e6f + 2.0f, false},
        {1000.0f, 1000.01f, false},
        {0.0f, std::numeric_limits<float>::denorm_min(), true},
        {0.0f, 1e-30f, false},
        {-1.0f, 1.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " vs " << c.b);
        EXPECT_EQ(Mathf::Approximately(c.a, c.b), c.same);
        EXPECT_EQ(Mathf::Approximately(c.b, c.a), c.same);
    }
}

TEST(MathfSign, ZeroIsPositive) {
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(3.5f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-1e-30f), -1.0f);
}

TEST(MathfRepeat, WrapsIntoTheLength) {
    struct Case {
        float t, length, result;
    };
    // -0.5 in a length of 2 wraps up to 1.5, where fmod would keep the minus sign. A zero or
    // negative length gives 0.
    const Case cases[] = {{5.5f, 2, 1.5f}, {-0.5f, 2, 1.5f}, {4, 2, 0},  {0, 3, 0},
                          {-3, 3, 0},      {7, 0, 0},        {7, -2, 0}, {359, 360, 359}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.t << " in " << c.length);
        EXPECT_NEAR(Mathf::Repeat(c.t, c.length), c.result, 1e-5f);
    }
    // PingPong runs up to the length and back: 3 is one past 2, so it reads 1; 5 is one into the
    // next cycle of 4.
    EXPECT_NEAR(Mathf::PingPong(3.0f, 2.0f), 1.0f, 1e-6f);
    EXPECT_NEAR(Mathf::PingPong(5.0f, 2.0f), 1.0f, 1e-6f);
}

TEST(MathfMoveTowards, StepsWithoutOvershoot) {
    EXPECT_EQ(Mathf::MoveTowards(0, 10, 3), 3.0f);
    EXPECT_EQ(Mathf::MoveTowards(10, 0, 3), 7.0f);
    EXPECT_EQ(Mathf::MoveTowards(0, 10, 20), 10.0f);
    EXPECT_EQ(Mathf::MoveTowards(5, 5, 1), 5.0f);
    EXPECT_EQ(Mathf::MoveTowardsAngle(350, 10, 5), 355.0f);
    // The remaining turn is 20, less than the step of 30, so the target comes back as given, 10
    // rather than 370.
    EXPECT_EQ(Mathf::MoveTowardsAngle(350, 10, 30), 10.0f);
}

TEST(MathfLerp, ClampsTAndHandlesAngles) {
    EXPECT_EQ(Mathf::Lerp(2, 4, 0.5f), 3.0f);
    EXPECT_EQ(Mathf::Lerp(2, 4, -1), 2.0f);
    EXPECT_EQ(Mathf::Lerp(2, 4, 2), 4.0f);
    EXPECT_EQ(Mathf::LerpUnclamped(2, 4, 2), 6.0f);
    EXPECT_EQ(Mathf::InverseLerp(2, 4, 3), 0.5f);
    EXPECT_EQ(Mathf::InverseLerp(2, 2, 3), 0.0f);
    EXPECT_EQ(Mathf::InverseLerp(2, 4, 9), 1.0f);
    // The result is not wrapped: 350 plus half of the 20 degree turn stays 360, not 0.
    EXPECT_NEAR(Mathf::LerpAngle(350, 10, 0.5f), 360.0f, 1e-4f);
    EXPECT_EQ(Mathf::SmoothStep(0, 1, 0.5f), 0.5f);
    EXPECT_EQ(Mathf::SmoothStep(0, 1, 2), 1.0f);
}

TEST(MathfClamp, TestsMinFirst) {
    EXPECT_EQ(Mathf::Clamp(5.0f, 0.0f, 1.0f), 1.0f);
    EXPECT_EQ(Mathf::Clamp(-5.0f, 0.0f, 1.0f), 0.0f);
    EXPECT_EQ(Mathf::Clamp(0.5f, 1.0f, 0.0f), 1.0f);  // inverted range gives min
    EXPECT_EQ(Mathf::Clamp(7, 0, 3), 3);
    EXPECT_EQ(Mathf::Min({3.0f, -1.0f, 2.0f}), -1.0f);
    EXPECT_EQ(Mathf::Max({3.0f, -1.0f, 2.0f}), 3.0f);
    EXPECT_EQ(Mathf::Max({}), 0.0f);
}

TEST(MathfRound, GoesHalfToEvenAndSaturates) {
    struct Case {
        float f;
        float rounded;
    };
    // Adding 0.5 to 0.49999997f rounds up to 1 in float, so floor(f + 0.5) would fail. 1e10 does
    // not fit an int, so Round cannot go through one.
    const Case cases[] = {{2.5f, 2}, {3.5f, 4},         {-2.5f, -2},      {-3.5f, -4}, {2.4f, 2},
                          {2.6f, 3}, {-0.49999997f, 0}, {0.49999997f, 0}, {-1.5f, -2}, {1e10f, 1e10f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.f);
        EXPECT_EQ(Mathf::Round(c.f), c.rounded);
    }
    EXPECT_EQ(Mathf::RoundToInt(4.5f), 4);
    EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
    EXPECT_EQ(Mathf::CeilToInt(0.1f), 1);
    EXPECT_EQ(Mathf::FloorToInt(3e9f), std::numeric_limits<int>::max());
    EXPECT_EQ(Mathf::FloorToInt(-3e9f), std::numeric_limits<int>::min());
    EXPECT_EQ(Mathf::FloorToInt(std::numeric_limits<float>::quiet_NaN()), 0);
    // Negating the smallest int overflows, so the result saturates.
    EXPECT_EQ(Mathf::Abs(std::numeric_limits<int>::min()), std::numeric_limits<int>::max());
}

}  // namespace
}  // namespace engine
