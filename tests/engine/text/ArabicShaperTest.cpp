#include "engine/text/ArabicShaper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::ArabicShaper;

std::string Utf8(const std::u32string& s) {
    std::string out;
    for (char32_t cp : s) {
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

struct ShapeCase {
    const char* what;
    std::u32string input;
    std::u32string expected;
};

class ArabicShaperCases : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ArabicShaperCases, ShapesIntoVisualOrder) {
    const ShapeCase& c = GetParam();
    EXPECT_EQ(ArabicShaper::Shape(Utf8(c.input)), Utf8(c.expected)) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Forms, ArabicShaperCases,
    ::testing::Values(
        // beh beh: final form on the left, initial on the right once reversed
        ShapeCase{"two joined letters", U"\u0628\u0628", U"\uFE90\uFE91"},
        ShapeCase{"isolated letter", U"\u0628", U"\uFE8F"},
        // seen lam alef meem: lam-alef ligature (final), no filler left behind
        ShapeCase{"lam-alef ligature", U"\u0633\u0644\u0627\u0645", U"\uFEE1\uFEFC\uFEB3"},
        ShapeCase{"diacritic kept after its letter", U"\u0628\u064E", U"\uFE8F\u064E"},
        ShapeCase{"western digits kept in order", U"\u0628 123", U"123 \uFE8F"},
        // marhaba: meem initial, reh final, hah initial, beh medial, alef final
        ShapeCase{"greeting", U"\u0645\u0631\u062D\u0628\u0627", U"\uFE8E\uFE92\uFEA3\uFEAE\uFEE3"},
        // kitab: alef does not join to the left, so the last beh stands alone
        ShapeCase{"non-joining alef", U"\u0643\u062A\u0627\u0628", U"\uFE8F\uFE8E\uFE98\uFEDB"},
        // "level 12" with a kasra on the lam: the number reads left to right at the far left
        // (reh does not join to the left either, so hah starts again in its initial form)
        ShapeCase{"word, diacritic and number", U"\u0645\u0631\u062D\u0644\u0650\u0629 12",
                  U"12 \uFE94\uFEE0\u0650\uFEA3\uFEAE\uFEE3"},
        ShapeCase{"latin text unchanged", U"Hello, world", U"Hello, world"},
        ShapeCase{"each line on its own", U"\u0628\u0628\n\u0628", U"\uFE90\uFE91\n\uFE8F"},
        ShapeCase{"empty", U"", U""}));

TEST(ArabicShaper, NeverLeavesTheLigatureFiller) {
    const std::string shaped = ArabicShaper::Shape(Utf8(U"\u0644\u0627 \u0644\u0627\u0644\u0627"));
    EXPECT_EQ(shaped.find(Utf8(U"\uFEFF")), std::string::npos);
    EXPECT_NE(shaped.find(Utf8(U"\uFEFB")), std::string::npos);  // isolated lam-alef
}

TEST(ArabicShaper, BrokenUtf8BecomesReplacementCharacters) {
    const std::string replacement = Utf8(U"\uFFFD");
    EXPECT_EQ(ArabicShaper::Shape("\xff"), replacement);
    EXPECT_EQ(ArabicShaper::Shape("\xc3"), replacement);                    // cut short
    EXPECT_EQ(ArabicShaper::Shape("\xc0\xaf"), replacement + replacement);  // overlong
    EXPECT_EQ(ArabicShaper::Shape("\xed\xa0\x80").find(replacement), 0u);   // surrogate
}

TEST(ArabicShaper, TellsArabicFromOtherScripts) {
    EXPECT_TRUE(ArabicShaper::ContainsArabic(Utf8(U"abc \u0628")));
    EXPECT_FALSE(ArabicShaper::ContainsArabic("abc"));
    EXPECT_FALSE(ArabicShaper::ContainsArabic(Utf8(U"\uD55C\uAD6D\uC5B4")));
}

}  // namespace
