/*
 * Checks rotations mainly by their effect on known vectors and by comparison with rotations built
 * another way. Euler angles are composed and read back in degrees, and because several triples can
 * describe one rotation, the read-back tests also rebuild the quaternion from the angles and
 * compare that. Shared helpers absorb differences that do not matter: the sign of a quaternion and
 * whole turns of an angle. Exact equality is kept for results that must be a given value, such as
 * identity for degenerate input or the target once a stepped turn arrives.
 */
#include "engine/math/Quaternion.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {
namespace {

constexpr float kTol = 1e-5f;

void ExpectNear(const Vector3& actual, const Vector3& expected, float tol = kTol) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}

// q and -q are the same rotation.
void ExpectSameRotation(const Quaternion& a, const Quaternion& b, float tol = 1e-5f) {
    // The dot is the cosine of half the angle between the two, which is flat near 1: a tolerance
    // of 1e-5 admits about half a degree. Normalising first lets inputs of other lengths be
    // compared by direction alone.
    EXPECT_NEAR(std::fabs(Quat::Dot(Quat::Normalize(a), Quat::Normalize(b))), 1.0f, tol)
        << "a = (" << a.w << ", " << a.x << ", " << a.y << ", " << a.z << "), b = (" << b.w << ", " << b.x
        << ", " << b.y << ", " << b.z << ")";
}

void ExpectAngleNear(float actual, float expected, float tol) {
    // Going through DeltaAngle lets 359.999 match 0, which a plain subtraction would report as
    // almost a full turn.
    EXPECT_NEAR(Mathf::DeltaAngle(expected, actual), 0.0f, tol)
        << "actual " << actual << ", expected " << expected;
}

void ExpectInRange(const Vector3& e) {
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(e[i], 0.0f);
        EXPECT_LT(e[i], 360.0f);
    }
}

struct TurnCase {
    Vector3 euler;
    Vector3 input;
    Vector3 output;
};

TEST(QuaternionEuler, TurnsFollowTheLeftHandedConventions) {
    // With yaw first, Euler(90, 90, 0) would turn forward to the right, and pitch about x would
    // leave it there; the expected down shows that pitch comes first.
    const TurnCase cases[] = {
        {{0, 90, 0}, Vec3::Forward(), Vec3::Right()},  // yaw right
        {{0, -90, 0}, Vec3::Forward(), Vec3::Left()},
        {{90, 0, 0}, Vec3::Forward(), Vec3::Down()},  // pitch down
        {{-90, 0, 0}, Vec3::Forward(), Vec3::Up()},
        {{0, 0, 90}, Vec3::Right(), Vec3::Up()},  // roll
        {{0, 180, 0}, Vec3::Forward(), Vec3::Back()},
        // The order z, x, y tells these apart from every other order.
        {{90, 90, 0}, Vec3::Forward(), Vec3::Down()},   // pitch first, then yaw leaves -y alone
        {{0, 90, 90}, Vec3::Right(), Vec3::Up()},       // roll first, then yaw leaves +y alone
        {{90, 0, 90}, Vec3::Right(), Vec3::Forward()},  // roll x to y, then pitch y to +z
    };
    for (const TurnCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "Euler(" << c.euler.x << ", " << c.euler.y << ", " << c.euler.z << ")");
        ExpectNear(Quat::Rotate(Quat::Euler(c.euler), c.input), c.output);
    }
}

TEST(QuaternionEuler, IsYawTimesPitchTimesRoll) {
    const Vector3 cases[] = {{10, 20, 30}, {-45, 120, 75}, {80, -170, 5}, {135, 45, -60}};
    for (const Vector3& e : cases) {
        // The rightmost factor acts first, so this product rolls, then pitches, then yaws, all
        // about the fixed world axes.
        const Quaternion expected = Quat::AngleAxis(e.y, Vec3::Up()) * Quat::AngleAxis(e.x, Vec3::Right()) *
                                    Quat::AngleAxis(e.z, Vec3::Forward());
        ExpectSameRotation(Quat::Euler(e), expected);
    }
}

TEST(QuaternionEuler, AngleAxisTurnsLikeEuler) {
    ExpectNear(Quat::Rotate(Quat::AngleAxis(90, Vec3::Up()), Vec3::Forward()), Vec3::Right());
    ExpectNear(Quat::Rotate(Quat::AngleAxis(90, Vec3::Right() * 5.0f), Vec3::Forward()), Vec3::Down());
    EXPECT_EQ(Quat::AngleAxis(90, Vec3::Zero()), Quat::Identity());
}

struct ReadBackCase {
    Vector3 written;
    Vector3 read;
};

TEST(QuaternionEulerAngles, ReadsBackCanonicalAnglesInRange) {
    // Whole turns drop out and negatives move up by 360, so 370 reads 10 and -10 reads 350. At
    // pitch 90 the row with roll 45 keeps only yaw - roll = 0 - 45 = -45, read as 315 with roll 0.
    const ReadBackCase cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{10, 20, 30}, {10, 20, 30}},
        {{-10, -20, -30}, {350, 340, 330}},
        {{370, 720, -360}, {10, 0, 0}},
        {{0, 0, 180}, {0, 0, 180}},
        {{0, 359.5f, 0}, {0, 359.5f, 0}},
        // Pitch beyond 90 comes back as 180 - pitch with yaw and roll flipped.
        {{100, 0, 0}, {80, 180, 180}},
        {{180, 0, 0}, {0, 180, 180}},
        // At and near the poles, with no roll written none is read.
        {{90, 30, 0}, {90, 30, 0}},
        {{-90, 30, 0}, {270, 30, 0}},
        {{89.99f, 45, 0}, {89.99f, 45, 0}},
        {{89.9999f, 200, 0}, {89.9999f, 200, 0}},
        {{-89.999f, 300, 0}, {270.001f, 300, 0}},
        // At the pole only yaw - roll (pitch 90) or yaw + roll (pitch -90) is defined.
        {{90, 0, 45}, {90, 315, 0}},
        {{-90, 10, 20}, {270, 30, 0}},
        // Near the pole a clear roll is kept.
        {{89, 40, 25}, {89, 40, 25}},
    };
    for (const ReadBackCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "Euler(" << c.written.x << ", " << c.written.y << ", " << c.written.z << ")");
        const Quaternion q = Quat::Euler(c.written);
        const Vector3 e = Quat::EulerAngles(q);
        ExpectInRange(e);
        ExpectAngleNear(e.x, c.read.x, 2e-3f);
        ExpectAngleNear(e.y, c.read.y, 2e-3f);
        ExpectAngleNear(e.z, c.read.z, 2e-3f);
        ExpectSameRotation(Quat::Euler(e), q);
    }
}

TEST(QuaternionEulerAngles, RebuildsEveryRotationOfAGrid) {
    // The 15 degree step lands on both poles and on pitches past them, where the angles read
    // differ from the ones written.
    for (float x = -180.0f; x <= 180.0f; x += 15.0f) {
        for (float y = -180.0f; y <= 180.0f; y += 30.0f) {
            for (float z = -180.0f; z <= 180.0f; z += 45.0f) {
                SCOPED_TRACE(testing::Message() << x << ", " << y << ", " << z);
                const Quaternion q = Quat::Euler(x, y, z);
                const Vector3 e = Quat::EulerAngles(q);
                ExpectInRange(e);
                EXPECT_TRUE(e.x <= 90.0f || e.x >= 270.0f) << e.x;
                ExpectSameRotation(Quat::Euler(e), q);
            }
        }
    }
}

TEST(QuaternionEulerAngles, ReportsNoRollForRollFreeRotationsNearThePoles) {
    // The pitches close in on each pole and then hit it, since yaw and roll become hard to tell
    // apart there and rounding could easily show up as roll.
    const float pitches[] = {88.0f,  89.0f,  89.9f,  89.99f,  89.999f,  89.9999f, 90.0f,
                             -88.0f, -89.0f, -89.9f, -89.99f, -89.999f, -90.0f};
    const float yaws[] = {0.0f, 0.3f, 45.0f, 123.4f, 180.0f, 271.0f, 359.9f};
    for (float pitch : pitches) {
        for (float yaw : yaws) {
            SCOPED_TRACE(testing::Message() << "pitch " << pitch << ", yaw " << yaw);
            const Vector3 e = Quat::EulerAngles(Quat::Euler(pitch, yaw, 0.0f));
            // Compared exactly, because a loop that reads, changes and writes angles would feed
            // even a tiny roll back in.
            EXPECT_EQ(e.z, 0.0f);
            ExpectAngleNear(e.y, yaw, 1e-3f);
            ExpectAngleNear(e.x, pitch, 1e-3f);
        }
    }
}

// The controller reads Euler angles, adds offsets and writes them back every frame.
TEST(QuaternionEulerAngles, ReadModifyWriteEachFrameDoesNotDrift) {
    struct Case {
        Vector3 start;
        Vector3 offsetPerFrame;
    };
    // The first row adds nothing, so it shows the error of the round trip alone. The next three
    // turn slowly at or near a pole, and the last moves well away from both.
    const Case cases[] = {
        {{89.95f, 30, 0}, {0, 0, 0}},        {{89.95f, 30, 0}, {0, 0.1f, 0}}, {{90, 30, 0}, {0, 0.1f, 0}},
        {{-89.99f, 200, 0}, {0, -0.05f, 0}}, {{20, 10, 0}, {0.01f, 0.1f, 0}},
    };
    constexpr int kFrames = 1000;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "start " << c.start.x << ", " << c.start.y);
        Quaternion q = Quat::Euler(c.start);
        for (int frame = 0; frame < kFrames; ++frame) {
            // Each frame starts from the last result, so even a small bias in the round trip adds
            // up 1000 times.
            q = Quat::Euler(Quat::EulerAngles(q) + c.offsetPerFrame);
        }
        const Vector3 e = Quat::EulerAngles(q);
        // A yaw of 30 with 0.1 per frame ends at 130. The tolerance of 0.02 covers the whole run,
        // not one frame.
        const Vector3 expected = c.start + c.offsetPerFrame * static_cast<float>(kFrames);
        ExpectAngleNear(e.x, expected.x, 0.02f);
        ExpectAngleNear(e.y, expected.y, 0.02f);
        EXPECT_EQ(e.z, 0.0f);
    }
}

TEST(QuaternionLookRotation, TurnsForwardToTheDirectionAndKeepsUpUp) {
    // Lengths vary, so the result must depend on direction alone. The last one is almost vertical
    // but still has a horizontal part to set the yaw.
    const Vector3 directions[] = {{0, 0, 1}, {1, 0, 0},      {0, 0, -1},
                                  {1, 2, 3}, {-4, -1, 0.5f}, {0.001f, 1, 0}};
    for (const Vector3& d : directions) {
        SCOPED_TRACE(testing::Message() << d.x << ", " << d.y << ", " << d.z);
        const Quaternion q = Quat::LookRotation(d);
        ExpectNear(Quat::Rotate(q, Vec3::Forward()), Vec3::Normalized(d));
        // Right stays horizontal and up leans upwards: no roll.
        EXPECT_NEAR(Quat::Rotate(q, Vec3::Right()).y, 0.0f, kTol);
        // Needed as well as the level right axis, which an upside-down result would also have.
        EXPECT_GT(Quat::Rotate(q, Vec3::Up()).y, 0.0f);
    }
    ExpectSameRotation(Quat::LookRotation(Vec3::Right()), Quat::Euler(0, 90, 0));
    // Looking down is a positive pitch: one unit down per unit forward is 45.
    ExpectSameRotation(Quat::LookRotation({0, -1, 1}), Quat::Euler(45, 0, 0));
}

TEST(QuaternionLookRotation, HonoursAGivenUp) {
    const Quaternion q = Quat::LookRotation(Vec3::Forward(), Vec3::Right());
    ExpectNear(Quat::Rotate(q, Vec3::Forward()), Vec3::Forward());
    ExpectNear(Quat::Rotate(q, Vec3::Up()), Vec3::Right());
}

TEST(QuaternionLookRotation, DegenerateInputs) {
    EXPECT_EQ(Quat::LookRotation(Vec3::Zero()), Quat::Identity());
    EXPECT_EQ(Quat::LookRotation({NAN, 0, 1}), Quat::Identity());
    // Looking straight up or down: the shortest arc from +z.
    ExpectNear(Quat::Rotate(Quat::LookRotation(Vec3::Up()), Vec3::Forward()), Vec3::Up());
    ExpectSameRotation(Quat::LookRotation(Vec3::Down()), Quat::Euler(90, 0, 0));
    ExpectNear(Quat::Rotate(Quat::LookRotation({1, 1, 0}, Vec3::Zero()), Vec3::Forward()),
               Vec3::Normalized({1, 1, 0}));
}

TEST(QuaternionFromToRotation, TakesFromToToAlongTheShortestArc) {
    // Includes a parallel pair of unequal length, one pair just short of opposite, and one exactly
    // opposite, where the cross product is tiny or zero and gives no reliable axis.
    const std::pair<Vector3, Vector3> cases[] = {
        {{0, 0, 1}, {1, 0, 0}}, {{1, 2, 3}, {-3, 1, 0.5f}},  {{0, 1, 0}, {0, 0.2f, 1}},
        {{1, 0, 0}, {2, 0, 0}}, {{1, 0, 0}, {-1, 1e-4f, 0}}, {{0.3f, -0.2f, 5}, {-0.3f, 0.2f, -5}},
    };
    for (const auto& [from, to] : cases) {
        SCOPED_TRACE(testing::Message() << "from " << from.x << ", " << from.y << ", " << from.z << " to "
                                        << to.x << ", " << to.y << ", " << to.z);
        const Quaternion q = Quat::FromToRotation(from, to);
        ExpectNear(Quat::Rotate(q, Vec3::Normalized(from)), Vec3::Normalized(to));
        // Reaching the target is not enough: a rotation with an extra twist about it would too,
        // but would generally turn further than the angle between the vectors.
        EXPECT_NEAR(Quat::Angle(Quat::Identity(), q), Vec3::Angle(from, to), 1e-3f);
    }
}

TEST(QuaternionFromToRotation, OppositeDirectionsTurnAboutWorldUpOrAPerpendicular) {
    // Horizontal: about world up, so up stays up.
    const Quaternion horizontal = Quat::FromToRotation(Vec3::Forward(), Vec3::Back());
    ExpectNear(Quat::Rotate(horizontal, Vec3::Forward()), Vec3::Back());
    ExpectNear(Quat::Rotate(horizontal, Vec3::Up()), Vec3::Up());
    // Tilted: about the part of world up perpendicular to from.
    const Vector3 tilted = Vec3::Normalized({0, 1, 1});
    // Taking the part along (0, 1, 1) out of world up leaves (0, 0.5, -0.5), so (0, 1, -1) is the
    // axis of the half turn and must stay put below.
    const Quaternion fromTilted = Quat::FromToRotation(tilted, -tilted);
    ExpectNear(Quat::Rotate(fromTilted, tilted), -tilted);
    ExpectNear(Quat::Rotate(fromTilted, Vec3::Normalized({0, 1, -1})), Vec3::Normalized({0, 1, -1}));
    // Vertical: about +x.
    const Quaternion vertical = Quat::FromToRotation(Vec3::Up(), Vec3::Down());
    ExpectNear(Quat::Rotate(vertical, Vec3::Up()), Vec3::Down());
    ExpectNear(Quat::Rotate(vertical, Vec3::Right()), Vec3::Right());
}

TEST(QuaternionFromToRotation, ZeroVectorGivesIdentity) {
    EXPECT_EQ(Quat::FromToRotation(Vec3::Zero(), Vec3::Up()), Quat::Identity());
    EXPECT_EQ(Quat::FromToRotation(Vec3::Up(), Vec3::Zero()), Quat::Identity());
}

TEST(QuaternionSlerp, FollowsTheArcClampedAndShortest) {
    const Quaternion a = Quat::Identity();
    const Quaternion b = Quat::Euler(0, 90, 0);
    ExpectSameRotation(Quat::Slerp(a, b, 0.5f), Quat::Euler(0, 45, 0));
    ExpectSameRotation(Quat::Slerp(a, b, 0.25f), Quat::Euler(0, 22.5f, 0));
    ExpectSameRotation(Quat::Slerp(a, b, -1.0f), a);
    ExpectSameRotation(Quat::Slerp(a, b, 2.0f), b);
    ExpectSameRotation(Quat::SlerpUnclamped(a, b, 2.0f), Quat::Euler(0, 180, 0));
    // -b is b: the blend still takes the 90 degree way, not the 270 one.
    ExpectSameRotation(Quat::Slerp(a, -b, 0.5f), Quat::Euler(0, 45, 0));
    // Nearly equal rotations take the linear path without dividing by a tiny sine.
    const Quaternion c = Quat::Euler(0, 0.001f, 0);
    const Quaternion mid = Quat::Slerp(a, c, 0.5f);
    EXPECT_NEAR(Quat::Angle(a, mid), 0.0005f, 1e-4f);
}

TEST(QuaternionLerp, IsNormalisedClampedAndTakesTheShortWay) {
    const Quaternion a = Quat::Euler(10, 20, 30);
    const Quaternion b = Quat::Euler(-40, 150, 5);
    for (float t : {-0.5f, 0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 1.5f}) {
        SCOPED_TRACE(t);
        const Quaternion q = Quat::Lerp(a, b, t);
        EXPECT_NEAR(Quat::Dot(q, q), 1.0f, 1e-6f);
        // Negating one end flips the sign of the dot, so the middle values of t match only if the
        // blend corrects for that before adding components.
        ExpectSameRotation(Quat::Lerp(a, -b, t), q);
    }
    ExpectSameRotation(Quat::Lerp(a, b, -3.0f), a);
    ExpectSameRotation(Quat::Lerp(a, b, 3.0f), b);
    // Component-wise about one axis: the halfway blend of a symmetric pair is the middle.
    ExpectSameRotation(Quat::Lerp(Quat::Euler(0, -30, 0), Quat::Euler(0, 30, 0), 0.5f), Quat::Identity());
    // Unlike Slerp the angle is not linear in t.
    const float quarter =
        Quat::Angle(Quat::Identity(), Quat::Lerp(Quat::Identity(), Quat::Euler(0, 160, 0), 0.25f));
    // A straight blend of the components, a quarter of the way to 160 degrees, turns about 34.5,
    // not 40.
    EXPECT_GT(std::fabs(quarter - 40.0f), 1.0f);
}

TEST(QuaternionRotateTowards, StepsWithoutOvershoot) {
    const Quaternion from = Quat::Identity();
    const Quaternion to = Quat::Euler(0, 90, 0);
    ExpectSameRotation(Quat::RotateTowards(from, to, 30.0f), Quat::Euler(0, 30, 0));
    // A step that covers the remaining angle must give the target itself, not a blend that rounds
    // close to it, so equality is exact.
    EXPECT_EQ(Quat::RotateTowards(from, to, 90.0f), to);
    EXPECT_EQ(Quat::RotateTowards(from, to, 1000.0f), to);
    // Stepping repeatedly lands exactly on the target and stays there.
    Quaternion q = from;
    // Steps of 25 reach 75 after three; the fourth covers the last 15, and the other six must
    // leave the result alone.
    for (int i = 0; i < 10; ++i) q = Quat::RotateTowards(q, to, 25.0f);
    EXPECT_EQ(q, to);
    // Backwards: away from the target, never past the opposite rotation.
    EXPECT_NEAR(Quat::Angle(Quat::RotateTowards(from, to, -30.0f), to), 120.0f, 1e-3f);
    // The step is cut at 180 from the target: 90 + 500 would otherwise wrap round to another
    // angle.
    EXPECT_NEAR(Quat::Angle(Quat::RotateTowards(from, to, -500.0f), to), 180.0f, 1e-3f);
}

TEST(QuaternionAngle, IsTheTurnBetweenRotations) {
    EXPECT_NEAR(Quat::Angle(Quat::Identity(), Quat::Euler(0, 90, 0)), 90.0f, 1e-4f);
    EXPECT_NEAR(Quat::Angle(Quat::Euler(0, 10, 0), Quat::Euler(0, -10, 0)), 20.0f, 1e-4f);
    EXPECT_NEAR(Quat::Angle(Quat::Identity(), Quat::Euler(0, 270, 0)), 90.0f, 1e-4f);
    const Quaternion q = Quat::Euler(10, 20, 30);
    EXPECT_NEAR(Quat::Angle(q, -q), 0.0f, 1e-4f);
    // Small angles keep their precision (acos of a dot near 1 would not).
    EXPECT_NEAR(Quat::Angle(Quat::Identity(), Quat::Euler(0, 0.01f, 0)), 0.01f, 1e-5f);
}

TEST(QuaternionInverse, UndoesTheRotation) {
    const Quaternion q = Quat::Euler(30, -60, 75);
    ExpectSameRotation(q * Quat::Inverse(q), Quat::Identity());
    const Vector3 v{1, 2, 3};
    ExpectNear(Quat::Rotate(Quat::Inverse(q), Quat::Rotate(q, v)), v);
    EXPECT_EQ(Quat::Inverse(Quaternion(0, 0, 0, 0)), Quat::Identity());
}

TEST(QuaternionToAngleAxis, RoundTripsWithTheAngleAtMost180) {
    struct Case {
        float degrees;
        Vector3 axis;
        float expectedDegrees;
        Vector3 expectedAxis;
    };
    // Angles above 180 come back as the shorter turn with the axis reversed: 270 about +y is 90
    // about -y. The axis read is unit length even when the one passed in was not.
    const Case cases[] = {
        {90, {0, 1, 0}, 90, {0, 1, 0}},   {45, {0, 0, 2}, 45, {0, 0, 1}},   {270, {0, 1, 0}, 90, {0, -1, 0}},
        {-30, {1, 0, 0}, 30, {-1, 0, 0}}, {180, {1, 0, 0}, 180, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        // A value no angle read can have, so an output left unwritten fails.
        float degrees = -1.0f;
        Vector3 axis;
        Quat::ToAngleAxis(Quat::AngleAxis(c.degrees, c.axis), degrees, axis);
        EXPECT_NEAR(degrees, c.expectedDegrees, 1e-3f);
        ExpectNear(axis, c.expectedAxis);
    }
    float degrees = -1.0f;
    Vector3 axis;
    Quat::ToAngleAxis(Quat::Identity(), degrees, axis);
    EXPECT_EQ(degrees, 0.0f);
    // Identity has no axis of its own; callers still get a unit vector, +x.
    EXPECT_EQ(axis, Vec3::Right());
}

TEST(QuaternionNormalize, ScalesToUnitLengthAndRescuesZero) {
    // The arguments are w, x, y, z: equal w and y scale to about 0.7071 each, the cosine and sine
    // of 45, which is a yaw of 90.
    const Quaternion q = Quat::Normalize(Quaternion(2, 0, 2, 0));
    EXPECT_NEAR(Quat::Dot(q, q), 1.0f, 1e-6f);
    ExpectSameRotation(q, Quat::Euler(0, 90, 0));
    EXPECT_EQ(Quat::Normalize(Quaternion(0, 0, 0, 0)), Quat::Identity());
}

}  // namespace
}  // namespace engine
