/*
 * Pins the numeric behaviour of the Vec3 and Vec2 helpers: interpolation, angles in degrees,
 * bounded steps, projection and clamping. Computed results are compared within a tolerance, while
 * results that must land exactly on an input or on zero use exact equality. Much of the weight is
 * on degenerate input such as zero vectors, opposite directions and tiny lengths.
 */
#include "engine/math/Vector.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

void ExpectNear(const Vector3& actual, const Vector3& expected, float tol = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}

TEST(Vector3Slerp, TurnsTheDirectionByAngleAndTheLengthLinearly) {
    const Vector3 a = Vec3::Forward();
    const Vector3 b = Vec3::Right() * 3.0f;
    struct Case {
        float t;
        float degrees;  // turned from a towards b
        float length;
    };
    // Length runs linearly from 1 to 3 while the angle runs from 0 to 90, so t = 0.25 gives 1 +
    // 0.25 * 2 = 1.5 at 22.5 degrees.
    const Case cases[] = {{0.0f, 0, 1},  {0.25f, 22.5f, 1.5f}, {0.5f, 45, 2},
                          {1.0f, 90, 3}, {-1.0f, 0, 1},        {2.0f, 90, 3}};  // t clamped
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        const Vector3 v = Vec3::Slerp(a, b, c.t);
        EXPECT_NEAR(Vec3::Magnitude(v), c.length, 1e-5f);
        EXPECT_NEAR(Vec3::Angle(a, v), c.degrees, 1e-3f);
        EXPECT_NEAR(v.y, 0.0f, 1e-6f);  // stays in the plane of a and b
    }
}

TEST(Vector3Slerp, OppositeHorizontalDirectionsTurnAboutWorldUp) {
    const Vector3 v = Vec3::Slerp(Vec3::Forward(), Vec3::Back(), 0.5f);
    ExpectNear(v, Vec3::Right());
    // Up and down are parallel to the world up axis, so the turn needs some other axis. Which one
    // is left open: only the length, 1 + 0.5 * (2 - 1) = 1.5, and the right angle are checked.
    const Vector3 vertical = Vec3::Slerp(Vec3::Up(), Vec3::Down() * 2.0f, 0.5f);
    EXPECT_NEAR(Vec3::Magnitude(vertical), 1.5f, 1e-5f);
    EXPECT_NEAR(Vec3::Angle(vertical, Vec3::Up()), 90.0f, 1e-3f);
}

TEST(Vector3Slerp, ZeroVectorFallsBackToLerp) {
    // A zero vector has no direction to turn from, so the result is the plain midpoint.
    ExpectNear(Vec3::Slerp(Vec3::Zero(), {0, 0, 4}, 0.5f), {0, 0, 2});
}

TEST(Vector3Angle, IsUnsignedDegreesAndZeroForZeroVectors) {
    EXPECT_NEAR(Vec3::Angle(Vec3::Forward(), Vec3::Right() * 7.0f), 90.0f, 1e-4f);
    EXPECT_NEAR(Vec3::Angle(Vec3::Forward(), Vec3::Back()), 180.0f, 1e-4f);
    EXPECT_NEAR(Vec3::Angle({1, 0, 0}, {1, 1, 0}), 45.0f, 1e-4f);
    EXPECT_EQ(Vec3::Angle(Vec3::Zero(), Vec3::Up()), 0.0f);
    // A dot-product arc cosine would read 0 for this.
    EXPECT_NEAR(Vec3::Angle({1, 0, 0}, {1, 1e-4f, 0}), 1e-4f * 57.29578f, 1e-7f);
}

TEST(Vector3SignedAngle, TakesTheSignOfTheTurnAboutTheAxis) {
    EXPECT_NEAR(Vec3::SignedAngle(Vec3::Forward(), Vec3::Right(), Vec3::Up()), 90.0f, 1e-4f);
    EXPECT_NEAR(Vec3::SignedAngle(Vec3::Forward(), Vec3::Left(), Vec3::Up()), -90.0f, 1e-4f);
}

TEST(Vector3MoveTowards, StepsByAtMostTheDeltaAndLandsExactly) {
    ExpectNear(Vec3::MoveTowards({0, 0, 0}, {0, 0, 10}, 3.0f), {0, 0, 3});
    EXPECT_EQ(Vec3::MoveTowards({1, 2, 3}, {1, 2, 4}, 5.0f), Vector3(1, 2, 4));
    // Start and target coincide, so dividing by the distance would give NaN here.
    EXPECT_EQ(Vec3::MoveTowards({1, 2, 3}, {1, 2, 3}, 0.0f), Vector3(1, 2, 3));
}

TEST(Vector3Helpers, NormalizeProjectReflectClamp) {
    ExpectNear(Vec3::Normalized({3, 0, 4}), {0.6f, 0, 0.8f});
    // A length of 1e-6 counts as zero, which avoids scaling noise up to a unit vector.
    EXPECT_EQ(Vec3::Normalized({1e-6f, 0, 0}), Vec3::Zero());
    ExpectNear(Vec3::Project({2, 3, 4}, {0, 5, 0}), {0, 3, 0});
    EXPECT_EQ(Vec3::Project({2, 3, 4}, Vec3::Zero()), Vec3::Zero());
    ExpectNear(Vec3::ProjectOnPlane({2, 3, 4}, Vec3::Up()), {2, 0, 4});
    ExpectNear(Vec3::Reflect({1, -1, 0}, Vec3::Up()), {1, 1, 0});
    ExpectNear(Vec3::ClampMagnitude({0, 0, 10}, 2.0f), {0, 0, 2});
    // A vector already within the limit comes back unchanged, not stretched to it.
    EXPECT_EQ(Vec3::ClampMagnitude({0, 0, 1}, 2.0f), Vector3(0, 0, 1));
    ExpectNear(Vec3::Lerp({0, 0, 0}, {10, 0, 0}, 1.5f), {10, 0, 0});
}

TEST(Vector2Angle, IsTheClampedArcCosineAndZeroBelowTheLengthFloor) {
    struct Case {
        Vector2 from;
        Vector2 to;
        float degrees;
    };
    // The floor applies to the product of the two lengths, not to either length alone.
    const Case cases[] = {
        {{1, 0}, {0, 1}, 90},
        {{1, 0}, {-2, 0}, 180},
        {{3, 3}, {1, 0}, 45},
        {{1, 0}, {1, 0}, 0},
        {{0, 0}, {1, 0}, 0},
        // Length product 1e-16 is below 1e-15: no angle.
        {{1e-8f, 0}, {0, 1e-8f}, 0},
        // Length product 1e-14 is above it: a real right angle.
        {{1e-7f, 0}, {0, 1e-7f}, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.from.x << ", " << c.from.y << " -> " << c.to.x << ", " << c.to.y);
        EXPECT_NEAR(Vec2::Angle(c.from, c.to), c.degrees, 1e-3f);
    }
}

TEST(Vector2SignedAngle, IsPositiveCounterClockwise) {
    EXPECT_NEAR(Vec2::SignedAngle({1, 0}, {0, 1}), 90.0f, 1e-4f);
    EXPECT_NEAR(Vec2::SignedAngle({1, 0}, {0, -1}), -90.0f, 1e-4f);
}

TEST(Vector2MoveTowards, StepsByAtMostTheDelta) {
    // The distance is 500, so a step of 150 covers 0.3 of the way: (90, 120).
    const Vector2 v = Vec2::MoveTowards({0, 0}, {300, 400}, 150.0f);
    EXPECT_NEAR(v.x, 90.0f, 1e-4f);
    EXPECT_NEAR(v.y, 120.0f, 1e-4f);
    // The step equals the distance exactly, and the result must be the target itself.
    EXPECT_EQ(Vec2::MoveTowards({0, 0}, {3, 4}, 5.0f), Vector2(3, 4));
    EXPECT_EQ(Vec2::Distance({0, 0}, {3, 4}), 5.0f);
}

}  // namespace
}  // namespace engine
