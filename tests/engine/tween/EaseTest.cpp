/*
 * Checks the easing curves against values computed from closed formulas, and the conversion
 * between easings and their names. One table feeds both parameterised tests, and a size check ties
 * it to kEaseCount, so an easing added without a row is noticed. The mirror test works without the
 * table and relies on the numeric order of the enum instead.
 */
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace engine {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double c1 = 1.70158;
// About 2.59491, used for the InOutBack row in place of c1.
constexpr double c2 = c1 * 1.525;

// Out-of-line closed forms at t = 0.5 and, for the two-halved curves, at t = 0.25 (which
// catches halves swapped or scaled wrongly).
struct Case {
    Ease ease;
    double atHalf;
    double atQuarter;  // NAN: not checked
};

// The quarter values of the InOut rows are the In curve at doubled time, halved: InOutCubic at
// 0.25 is 0.5 cubed, 0.125, divided by 2, giving 0.0625. The In value at one half is 1 minus the
// Out value, as with bounce: 1 - 0.765625 = 0.234375.
const Case kCases[] = {
    {Ease::Linear, 0.5, 0.25},
    {Ease::InSine, 1 - std::cos(kPi / 4), NAN},
    {Ease::OutSine, std::sin(kPi / 4), NAN},
    {Ease::InOutSine, 0.5, (1 - std::cos(kPi / 4)) / 2},
    {Ease::InQuad, 0.25, 0.0625},
    {Ease::OutQuad, 0.75, 0.4375},
    {Ease::InOutQuad, 0.5, 0.125},
    {Ease::InCubic, 0.125, NAN},
    {Ease::OutCubic, 0.875, NAN},
    {Ease::InOutCubic, 0.5, 0.0625},
    {Ease::InQuart, 0.0625, NAN},
    {Ease::OutQuart, 0.9375, NAN},
    {Ease::InOutQuart, 0.5, 0.03125},
    {Ease::InQuint, 0.03125, NAN},
    {Ease::OutQuint, 0.96875, NAN},
    {Ease::InOutQuint, 0.5, 0.015625},
    {Ease::InExpo, 0.03125, NAN},
    {Ease::OutExpo, 0.96875, NAN},
    {Ease::InOutExpo, 0.5, 0.015625},
    {Ease::InCirc, 1 - std::sqrt(0.75), NAN},
    {Ease::OutCirc, std::sqrt(0.75), NAN},
    {Ease::InOutCirc, 0.5, (1 - std::sqrt(0.75)) / 2},
    {Ease::InBack, (c1 + 1) * 0.125 - c1 * 0.25, NAN},
    {Ease::OutBack, 1 - (c1 + 1) * 0.125 + c1 * 0.25, NAN},
    {Ease::InOutBack, 0.5, 0.25 * ((c2 + 1) * 0.5 - c2) / 2},
    {Ease::InElastic, -0.015625, NAN},
    {Ease::OutElastic, 1.015625, NAN},
    {Ease::InOutElastic, 0.5, -(std::pow(2.0, -5.0) * std::sin(-6.125 * 2 * kPi / 4.5)) / 2},
    {Ease::InBounce, 0.234375, NAN},
    {Ease::OutBounce, 0.765625, NAN},
    {Ease::InOutBounce, 0.5, (1 - 0.765625) / 2},
};

class EaseCurve : public ::testing::TestWithParam<Case> {};

TEST_P(EaseCurve, MatchesItsFormula) {
    const Case& c = GetParam();
    // The ends are compared exactly, while the inner points allow for rounding.
    EXPECT_EQ(Evaluate(c.ease, 0.0f), 0.0f);
    EXPECT_EQ(Evaluate(c.ease, 1.0f), 1.0f);
    EXPECT_NEAR(Evaluate(c.ease, 0.5f), c.atHalf, 1e-5);
    // NAN compares unequal even to itself, so the marker has to be tested with isnan.
    if (!std::isnan(c.atQuarter)) {
        EXPECT_NEAR(Evaluate(c.ease, 0.25f), c.atQuarter, 1e-5);
    }
    // Outside [0, 1] the ends hold.
    EXPECT_EQ(Evaluate(c.ease, -0.5f), 0.0f);
    EXPECT_EQ(Evaluate(c.ease, 2.0f), 1.0f);
}

TEST_P(EaseCurve, NameRoundTrips) {
    Ease e = GetParam().ease;
    auto parsed = ParseEase(EaseName(e));
    ASSERT_TRUE(parsed.has_value()) << EaseName(e);
    EXPECT_EQ(*parsed, e);
}

// The easing's name becomes part of the test name, so EaseName must return distinct names made of
// characters that GoogleTest accepts.
INSTANTIATE_TEST_SUITE_P(AllEasings, EaseCurve, ::testing::ValuesIn(kCases),
                         [](const auto& p) { return std::string(EaseName(p.param.ease)); });

TEST(Ease, TableCoversEveryEasing) { EXPECT_EQ(std::size(kCases), static_cast<size_t>(kEaseCount)); }

// Out is In mirrored, and InOut is symmetric about the middle, for every family.
TEST(Ease, FamiliesAreMirrorImages) {
    // Assumes value 0 is followed by ten families of three, ordered In, Out, InOut: f = 1 picks 4,
    // 5 and 6. An enumerator inserted among them would make this compare unrelated curves.
    for (int f = 0; f < 10; ++f) {
        auto in = static_cast<Ease>(1 + 3 * f);
        auto out = static_cast<Ease>(2 + 3 * f);
        auto inOut = static_cast<Ease>(3 + 3 * f);
        for (float t = 0.05f; t < 1.0f; t += 0.1f) {
            EXPECT_NEAR(Evaluate(out, t), 1 - Evaluate(in, 1 - t), 1e-4) << EaseName(out) << " t=" << t;
            EXPECT_NEAR(Evaluate(inOut, t), 1 - Evaluate(inOut, 1 - t), 1e-4)
                << EaseName(inOut) << " t=" << t;
        }
    }
}

TEST(Ease, UnknownNamesAreRejected) {
    // Matching is exact: case, a trailing space, a missing direction and an extra prefix each make
    // the name unknown.
    for (const char* bad : {"", "outcubic", "OutCubic ", "Cubic", "EaseOutCubic"})
        EXPECT_FALSE(ParseEase(bad).has_value()) << '"' << bad << '"';
}

TEST(Ease, DefaultIsOutQuad) { EXPECT_EQ(kDefaultEase, Ease::OutQuad); }

}  // namespace
}  // namespace engine
