/*
 * Checks colour arithmetic, interpolation, byte conversion and hex parsing against fixed expected
 * values. Inputs to the arithmetic are fractions a float holds exactly, such as 0.5 and 0.25, so
 * plain equality is enough there. Parsed colours are turned into Color32 before they are compared,
 * because the hex text stands for bytes and not for floats.
 */
#include "engine/math/Color.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

TEST(Color, DefaultsAndNamedColours) {
    EXPECT_EQ(Color(), Color(0, 0, 0, 0));
    // Leaving out alpha gives an opaque colour, while the default constructor gives a fully
    // transparent one.
    EXPECT_EQ(Color(0.1f, 0.2f, 0.3f).a, 1.0f);
    EXPECT_EQ(Color::white(), Color(1, 1, 1, 1));
    EXPECT_EQ(Color::black(), Color(0, 0, 0, 1));
    EXPECT_EQ(Color::red(), Color(1, 0, 0, 1));
    EXPECT_EQ(Color::clear(), Color(0, 0, 0, 0));
    EXPECT_EQ(Color::white().withAlpha(0), Color(1, 1, 1, 0));
    EXPECT_EQ(Color::red().withAlpha(0), Color(1, 0, 0, 0));
    EXPECT_NE(Color::white(), Color(1, 1, 1, 0.999f));
}

TEST(Color, LerpClampsT) {
    const Color a(0, 0, 0, 0);
    const Color b(1, 0.5f, 0.25f, 1);
    EXPECT_EQ(Color::Lerp(a, b, 0.5f), Color(0.5f, 0.25f, 0.125f, 0.5f));
    EXPECT_EQ(Color::Lerp(a, b, -1), a);
    EXPECT_EQ(Color::Lerp(a, b, 2), b);
    EXPECT_EQ(Color::LerpUnclamped(a, b, 2), Color(2, 1, 0.5f, 2));
}

TEST(Color, OperatorsWorkPerChannel) {
    const Color a(0.5f, 0.25f, 1, 0.5f);
    EXPECT_EQ(a * Color(0.5f, 2, 0, 1), Color(0.25f, 0.5f, 0, 0.5f));
    EXPECT_EQ(a * 2.0f, Color(1, 0.5f, 2, 1));
    EXPECT_EQ(2.0f * a, a * 2.0f);
    EXPECT_EQ(a + a, a * 2.0f);
    // Alpha takes part like the other channels, so subtracting a colour from itself gives
    // transparent, not opaque black.
    EXPECT_EQ(a - a, Color::clear());
    EXPECT_EQ(a / 2.0f, Color(0.25f, 0.125f, 0.5f, 0.25f));
}

TEST(Color32, ConvertsBothWays) {
    // 0.5 scales to 127.5 and must come out as 128, so truncating would fail here.
    EXPECT_EQ(Color32::FromColor(Color(1, 0, 0.5f, 1)), Color32(255, 0, 128, 255));
    // Out-of-range channels clamp; NaN reads as 0.
    EXPECT_EQ(Color32::FromColor(Color(2, -1, NAN, 0.2f)), Color32(255, 0, 0, 51));
    EXPECT_EQ(Color32(255, 0, 51, 255).toColor(), Color(1, 0, 0.2f, 1));
    for (int v = 0; v < 256; ++v) {
        const auto byte = static_cast<std::uint8_t>(v);
        const Color32 c(byte, byte, byte, byte);
        EXPECT_EQ(Color32::FromColor(c.toColor()), c) << v;
    }
}

TEST(ColorParseHex, ReadsSixOrEightDigits) {
    struct Case {
        const char* text;
        Color32 bytes;
    };
    const Case cases[] = {
        {"#FF0000", {255, 0, 0, 255}},
        {"#00ff7f", {0, 255, 127, 255}},
        {"#1a2B3c80", {26, 43, 60, 128}},
        {"#00000000", {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<Color> color = Color::ParseHex(c.text);
        // Stops the test here on failure, since the next line dereferences the optional.
        ASSERT_TRUE(color.has_value());
        EXPECT_EQ(Color32::FromColor(*color), c.bytes);
    }
    EXPECT_EQ(Color::ParseHex("#1A2B3C80")->toHex(), "#1A2B3C80");
}

TEST(ColorParseHex, RejectsBadTextWithAReason) {
    struct Case {
        const char* text;
        const char* reason;
    };
    // The digit count leaves out the '#', while positions count it as 0, which puts the first 'G'
    // of "#FF00GG" at 5. "#12345 78" has eight characters after the '#', so its length is right
    // and only the space is wrong.
    const Case cases[] = {
        {"", "start with '#'"}, {"FF0000", "start with '#'"},     {"#FFF", "got 3"},
        {"#FF00000", "got 7"},  {"#FF00GG", "'G' at position 5"}, {"#12345 78", "' ' at position 6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_FALSE(Color::ParseHex(c.text, &error).has_value());
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_NE(error.find(std::string("\"") + c.text + "\""), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace engine
