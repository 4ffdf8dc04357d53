/*
 * Checks a seeded generator and the ways its raw 32-bit draws become floats, ints, points and
 * rotations. The range mappings can be called with chosen bits, so the ends of a range are tested
 * directly instead of waiting for a rare draw. Comparing states shows how many draws a call used,
 * which matters because one extra draw shifts everything after it. The last test ties the static
 * Random functions to one shared generator.
 */
#include "engine/math/Random.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <set>
#include <vector>

namespace engine {
namespace {

constexpr std::uint32_t kMaxBits = 0xFFFFFFFFu;

// Takes the generator by reference, so the caller's sequence moves on by n.
std::vector<std::uint32_t> Draws(RandomGenerator& g, int n) {
    std::vector<std::uint32_t> out;
    for (int i = 0; i < n; ++i) out.push_back(g.next());
    return out;
}

TEST(RandomGenerator, MatchesThePcg32ReferenceOutput) {
    // The first outputs of the PCG32 reference demo (seed 42, stream 54): the same numbers on
    // every machine is the point of carrying our own generator.
    RandomGenerator g;
    g.InitState(std::uint64_t{42}, std::uint64_t{54});
    const std::vector<std::uint32_t> expected = {0xa15c02b7, 0x7b47f409, 0xba1d3330,
                                                 0x83d2f293, 0xbfa4784b, 0xcbed606e};
    EXPECT_EQ(Draws(g, 6), expected);
}

TEST(RandomGenerator, SameSeedSameSequence) {
    RandomGenerator a(1234);
    RandomGenerator b(1234);
    RandomGenerator c(1235);
    const auto first = Draws(a, 100);
    EXPECT_EQ(first, Draws(b, 100));
    EXPECT_NE(first, Draws(c, 100));
    a.InitState(1234);
    EXPECT_EQ(Draws(a, 100), first);
}

TEST(RandomGenerator, StateCanBeSavedAndRestored) {
    RandomGenerator g(9);
    // One draw first, so the saved state differs from the one the seed gives.
    g.next();
    const RandomGenerator::State saved = g.state();
    const auto after = Draws(g, 20);
    g.setState(saved);
    EXPECT_EQ(Draws(g, 20), after);
}

TEST(RandomGenerator, EachCallConsumesItsDocumentedDraws) {
    struct Case {
        const char* name;
        int draws;
        void (*call)(RandomGenerator&);
    };
    // Fixed counts rule out retrying rejected points. Range(3, 3) draws too, although its result
    // is known, which keeps later values in step whatever the bounds are.
    const Case cases[] = {
        {"value", 1, [](RandomGenerator& g) { g.value(); }},
        {"Range(float)", 1, [](RandomGenerator& g) { g.Range(0.5f, 0.7f); }},
        {"Range(int)", 1, [](RandomGenerator& g) { g.Range(0, 10); }},
        {"Range(a, a)", 1, [](RandomGenerator& g) { g.Range(3, 3); }},
        {"insideUnitCircle", 2, [](RandomGenerator& g) { g.insideUnitCircle(); }},
        {"onUnitSphere", 2, [](RandomGenerator& g) { g.onUnitSphere(); }},
        {"insideUnitSphere", 3, [](RandomGenerator& g) { g.insideUnitSphere(); }},
        {"rotation", 3, [](RandomGenerator& g) { g.rotation(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RandomGenerator called(77);
        RandomGenerator counted(77);
        c.call(called);
        for (int i = 0; i < c.draws; ++i) counted.next();
        EXPECT_EQ(called.state(), counted.state());
    }
}

TEST(RandomGenerator, FloatMappingReachesBothEnds) {
    EXPECT_EQ(RandomGenerator::UnitFromBits(0), 0.0f);
    EXPECT_EQ(RandomGenerator::UnitFromBits(kMaxBits), 1.0f);
    EXPECT_LT(RandomGenerator::UnitFromBits(kMaxBits - 256), 1.0f);
    // Bounds such as 0.7 are not exact in float, so a plain a + t * (b - a) can miss or pass b by
    // rounding; both ends must still come out exactly.
    const std::array<std::pair<float, float>, 5> ranges = {
        {{0.5f, 0.7f}, {70, 130}, {0.9f, 1.2f}, {-3.3f, 1.7f}, {0.1f, 0.3f}}};
    for (const auto& [a, b] : ranges) {
        SCOPED_TRACE(testing::Message() << a << " .. " << b);
        EXPECT_EQ(RandomGenerator::RangeFromBits(0u, a, b), a);
        EXPECT_EQ(RandomGenerator::RangeFromBits(kMaxBits, a, b), b);
        // With the bounds swapped, the lowest draw still gives the first argument and the highest
        // the second.
        EXPECT_EQ(RandomGenerator::RangeFromBits(0u, b, a), b);
        EXPECT_EQ(RandomGenerator::RangeFromBits(kMaxBits, b, a), a);
        // The stride visits 255 evenly spaced values up to 0xFEFEFEFE. The next would be
        // 0xFFFFFFFF, so the limit ends the loop before the counter wraps.
        for (std::uint32_t bits = 0; bits < 0xFFFF0000u; bits += 0x01010101u) {
            const float v = RandomGenerator::RangeFromBits(bits, a, b);
            EXPECT_GE(v, a);
            EXPECT_LE(v, b);
        }
    }
    RandomGenerator g(5);
    for (int i = 0; i < 1000; ++i) {
        const float v = g.value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
    }
}

TEST(RandomGenerator, IntMappingExcludesMaxAndMirrorsInvertedRanges) {
    struct Case {
        int min, max;
        int atZero, atMax;  // results for the smallest and largest raw draw
    };
    // For {5, 2} the possible results are 3, 4 and 5: the first argument stays included and the
    // second excluded, as in the normal order. The last row spans 2^32 - 1 values, more than an
    // int can count.
    const Case cases[] = {
        {0, 3, 0, 2},
        {0, 1, 0, 0},
        {-5, 5, -5, 4},
        {7, 7, 7, 7},
        {5, 2, 3, 5},  // inverted: (max, min]
        {std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), std::numeric_limits<int>::min(),
         std::numeric_limits<int>::max() - 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << " .. " << c.max);
        EXPECT_EQ(RandomGenerator::RangeFromBits(0u, c.min, c.max), c.atZero);
        EXPECT_EQ(RandomGenerator::RangeFromBits(kMaxBits, c.min, c.max), c.atMax);
    }
    RandomGenerator g(11);
    std::set<int> seen;
    for (int i = 0; i < 1000; ++i) {
        const int v = g.Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        seen.insert(v);
        EXPECT_EQ(g.Range(4, 4), 4);
    }
    EXPECT_EQ(seen.size(), 3u);
}

TEST(RandomGenerator, PointsStayInsideTheirShapesAndSpreadOut) {
    // A fixed seed makes the counted share the same on each run, so the check below cannot fail
    // only now and then.
    RandomGenerator g(2024);
    constexpr int kCount = 20000;
    int innerHalf = 0;
    for (int i = 0; i < kCount; ++i) {
        const Vector3 inside = g.insideUnitSphere();
        ASSERT_LE(Vec3::SqrMagnitude(inside), 1.0f);
        if (Vec3::Magnitude(inside) < 0.5f) ++innerHalf;
        const Vector2 circle = g.insideUnitCircle();
        // The extra 1e-6 allows for float rounding of a point on the rim.
        ASSERT_LE(Vec2::SqrMagnitude(circle), 1.0f + 1e-6f);
        ASSERT_NEAR(Vec3::Magnitude(g.onUnitSphere()), 1.0f, 1e-5f);
        const Quaternion q = g.rotation();
        ASSERT_NEAR(Quat::Dot(q, q), 1.0f, 1e-5f);
    }
    // Uniform in volume: an eighth of the points lie within half the radius (not a half, as
    // a uniform radius would give).
    EXPECT_NEAR(static_cast<double>(innerHalf) / kCount, 0.125, 0.01);
}

TEST(Random, StaticsDrawFromOneSeededGenerator) {
    Random::InitState(31);
    RandomGenerator reference(31);
    EXPECT_EQ(Random::value(), reference.value());
    EXPECT_EQ(Random::Range(0.5f, 0.7f), reference.Range(0.5f, 0.7f));
    EXPECT_EQ(Random::Range(0, 100), reference.Range(0, 100));
    EXPECT_EQ(Random::insideUnitSphere(), reference.insideUnitSphere());
    // Equal states show that the static calls also used as many draws as the reference, which must
    // make the same calls in the same order.
    EXPECT_EQ(Random::state(), reference.state());
    EXPECT_EQ(&Random::generator(), &Random::generator());
}

}  // namespace
}  // namespace engine
