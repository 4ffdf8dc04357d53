/*
 * Builds small curves from keys written as time, value, in-tangent and out-tangent, and compares
 * samples of them with values worked out by hand. Most curves pass through a helper around
 * FromKeys, which sorts the keys and refuses bad ones. Other tests edit a curve key by key and
 * check the indices, which follow time order.
 */
#include "engine/math/AnimationCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace engine {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

// If FromKeys refuses the keys, this fails the test with its message and hands back an empty
// curve, so the caller can carry on without reading an empty optional.
AnimationCurve Curve(std::vector<Keyframe> keys) {
    std::string error;
    std::optional<AnimationCurve> curve = AnimationCurve::FromKeys(std::move(keys), &error);
    EXPECT_TRUE(curve.has_value()) << error;
    return curve.value_or(AnimationCurve());
}

struct Sample {
    float time;
    float value;
};

void ExpectSamples(const AnimationCurve& curve, std::initializer_list<Sample> samples) {
    for (const Sample& s : samples) {
        EXPECT_NEAR(curve.Evaluate(s.time), s.value, 1e-5f) << "at t = " << s.time;
    }
}

// With a single key there is no segment, so its tangents of 3 have no effect and the value is 7
// everywhere.
TEST(AnimationCurve, EmptyGivesZeroAndOneKeyGivesItsValue) {
    ExpectSamples(AnimationCurve(), {{-1, 0}, {0, 0}, {5, 0}});
    ExpectSamples(Curve({{2, 7, 3, 3}}), {{-1, 7}, {2, 7}, {50, 7}});
}

TEST(AnimationCurve, LinearHitsKeysInterpolatesAndClampsOutside) {
    const AnimationCurve line = AnimationCurve::Linear(1, 10, 3, 20);
    ASSERT_EQ(line.length(), 2);
    EXPECT_EQ(line.duration(), 2.0f);
    ExpectSamples(line, {{1, 10}, {3, 20}, {2, 15}, {1.5f, 12.5f}, {0, 10}, {-100, 10}, {4, 20}});
    // Times given the wrong way round make the same line.
    ExpectSamples(AnimationCurve::Linear(3, 20, 1, 10), {{1, 10}, {2, 15}, {3, 20}});
    // Equal times leave no segment to interpolate, so a single key remains.
    EXPECT_EQ(AnimationCurve::Linear(2, 5, 2, 9).length(), 1);
    ExpectSamples(AnimationCurve::Constant(0, 1, 4), {{-1, 4}, {0.3f, 4}, {2, 4}});
}

// Here s is the fraction of the segment covered. With an out-tangent of 2, s = 0.5 gives 2 *
// (0.125 - 0.5 + 0.5) = 0.25. Over 4 s a tangent of 0.5 is scaled by the length to 2, so t = 2
// gives the same value.
TEST(AnimationCurve, SegmentsAreCubicHermite) {
    // Flat tangents: the smoothstep 3s^2 - 2s^3.
    ExpectSamples(Curve({{0, 0, 0, 0}, {1, 1, 0, 0}}), {{0.25f, 0.15625f}, {0.5f, 0.5f}, {0.75f, 0.84375f}});
    // An out-tangent of 2 on a flat pair adds 2 * (s^3 - 2s^2 + s).
    ExpectSamples(Curve({{0, 0, 0, 2}, {1, 0, 0, 0}}), {{0.5f, 0.25f}, {0.25f, 0.28125f}});
    // Tangents are per unit time: the same shape stretched over 4 s with a quarter of the slope.
    ExpectSamples(Curve({{0, 0, 0, 0.5f}, {4, 0, 0, 0}}), {{2, 0.25f}, {1, 0.28125f}});
    // The in-tangent belongs to the right key of a segment.
    ExpectSamples(Curve({{0, 0, 0, 0}, {1, 0, 2, 0}}), {{0.5f, -0.25f}});
    const AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 2, 10);
    // Time 0.5 of 2 is s = 0.25, where the smoothstep is 0.15625; times 10 that is 1.5625.
    ExpectSamples(ease, {{1, 5}, {0.5f, 1.5625f}});
}

TEST(AnimationCurve, KeysAreSortedAndInfiniteTangentsStep) {
    const AnimationCurve curve = Curve({{2, 20, 0, 0}, {0, 0, 0, 0}, {1, 10, 0, 0}});
    ASSERT_EQ(curve.length(), 3);
    EXPECT_EQ(curve.keys()[0].time, 0.0f);
    EXPECT_EQ(curve.keys()[2].time, 2.0f);
    ExpectSamples(curve, {{0, 0}, {1, 10}, {2, 20}, {0.5f, 5}, {1.5f, 15}});

    // An infinite tangent on either end of a segment holds the left key's value until the right
    // key's time, so 0.99 still gives 1.
    ExpectSamples(Curve({{0, 1, 0, kInf}, {1, 5, 0, 0}}), {{0.5f, 1}, {0.99f, 1}, {1, 5}});
    ExpectSamples(Curve({{0, 1, 0, 0}, {1, 5, -kInf, 0}}), {{0.5f, 1}, {1, 5}});
}

TEST(AnimationCurve, KeysSharingATimeJumpThere) {
    // Of the two keys at time 1 the later one in the list wins at that time, while the segment
    // before it still heads for the first one's value of 1.
    ExpectSamples(Curve({{0, 0, 1, 1}, {1, 1, 1, 1}, {1, 5, 0, 0}, {2, 5, 0, 0}}),
                  {{0.5f, 0.5f}, {1, 5}, {1.5f, 5}});
}

TEST(AnimationCurve, AddAndRemoveKeepTheOrder) {
    AnimationCurve curve;
    // AddKey returns the index the key takes in time order, so adding time 0 second gives 0 and
    // pushes time 1 up to index 1.
    EXPECT_EQ(curve.AddKey(1, 10), 0);
    EXPECT_EQ(curve.AddKey(0, 0), 0);
    EXPECT_EQ(curve.AddKey(2, 20), 2);
    EXPECT_EQ(curve.AddKey(1, 99), -1);  // a key is already there
    EXPECT_EQ(curve.AddKey(NAN, 1), -1);
    EXPECT_EQ(curve.length(), 3);
    // The refused key at time 1 must not have overwritten the value 10.
    EXPECT_EQ(curve.keys()[1].value, 10.0f);
    EXPECT_TRUE(curve.RemoveKey(1));
    EXPECT_FALSE(curve.RemoveKey(5));
    EXPECT_FALSE(curve.RemoveKey(-1));
    ASSERT_EQ(curve.length(), 2);
    EXPECT_EQ(curve.keys()[1].time, 2.0f);
}

TEST(AnimationCurve, FromKeysRejectsNonFiniteKeysNamingThem) {
    // The second key is bad in each case, by its time, value or in-tangent in turn. Key numbers in
    // the message count from zero, hence "key 1".
    const std::vector<Keyframe> cases[] = {
        {{0, 0, 0, 0}, {NAN, 1, 0, 0}},
        {{0, 0, 0, 0}, {1, kInf, 0, 0}},
        {{0, 0, 0, 0}, {1, 1, NAN, 0}},
    };
    for (const auto& keys : cases) {
        std::string error;
        EXPECT_FALSE(AnimationCurve::FromKeys(keys, &error).has_value());
        EXPECT_NE(error.find("key 1"), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace engine
