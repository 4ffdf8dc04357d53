/*
 * Feeds hostile or oversized text to the JSON guard and checks that it is refused with a
 * ContentError, and that whatever is quoted in a message stays short. A table drives the parser
 * cases, where an empty expected message means the text must be accepted. The remaining tests give
 * huge or multi-byte values to the excerpt helpers and to ContentError itself, bounding the length
 * of the result and using IsValidUtf8 to prove that a cut never splits a character.
 */
#include "engine/core/ContentError.h"
#include "engine/core/JsonGuard.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

bool IsValidUtf8(const std::string& s) {
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte gives the length: 0xC3 >> 5 is 6, so two bytes. A continuation byte such
        // as 0xA9 matches no pattern, gives 0 and is refused as a start.
        const size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > s.size()) return false;
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += n;
    }
    return true;
}

TEST(JsonGuardTest, HostileTextIsRefusedBeforeParsingNamingTheFileAndThePlace) {
    struct Case {
        const char* name;
        std::string text;
        JsonLimits limits;
        const char* message;  // empty: accepted
    };
    const Case cases[] = {
        {"deep arrays",
         std::string(20000, '[') + std::string(20000, ']'),
         {},
         "f.json: line 1, column 257: nested deeper than 256 levels"},
        {"deep objects, second line",
         "{\"a\":\n" + std::string(300, '{'),
         {},
         "f.json: line 2, column 256: nested deeper"},
        {"exactly at the limit", std::string(256, '[') + std::string(256, ']'), {}, ""},
        {"brackets inside strings do not count", "[\"" + std::string(1000, '[') + "\\\"[\"]", {}, ""},
        {"too large", "[1, 2, 3]", {4, 8}, "f.json: 9 bytes is more than the 4 a document may hold"},
        {"NUL ends nothing", std::string("[1]\0[2", 6), {}, "f.json: line 1, column 4: holds a NUL byte"},
        {"number overflow",
         "[1,\n  -1e400]",
         {},
         "f.json: line 2, column 3: number \"-1e400\" is out of range"},
        {"syntax", "{\"a\": 1,,}", {}, "f.json: line 1, column 9: not valid JSON: syntax error"},
        {"empty", "", {}, "f.json: line 1, column 1: not valid JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            (void)ParseJsonGuarded(c.text, "f.json", c.limits);
            EXPECT_STREQ(c.message, "") << "accepted";
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(c.message), "") << e.what();
            // rfind with position 0 can match only at the start, so this is a prefix test. An
            // empty message would match anything, which is why the line before rules it out.
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
        }
    }
}

TEST(JsonGuardTest, QuotesAreShortCutOnACharacterAndNameTheFullSize) {
    EXPECT_EQ(QuoteExcerpt("abc"), "\"abc\"");
    EXPECT_EQ(QuoteExcerpt("a\"b\\c\n"), "\"a\\\"b\\\\c\\x0a\"");

    const std::string big(50u << 20, 'x');
    const std::string quoted = QuoteExcerpt(big);
    EXPECT_LT(quoted.size(), 240u);
    EXPECT_NE(quoted.find("(52428800 bytes)"), std::string::npos) << quoted;

    std::string accents;
    for (int i = 0; i < 300; ++i) accents += "\xC3\xA9";  // é, two bytes each: 201 falls inside one
    // The cut has to back off to 200 bytes, a hundred whole characters.
    EXPECT_TRUE(IsValidUtf8(QuoteExcerpt(accents, 201)));
    EXPECT_NE(QuoteExcerpt(accents, 201).find("\xC3\xA9\"… (600 bytes)"), std::string::npos);
}

TEST(JsonGuardTest, BriefValuesNeverBuildMoreThanTheyShow) {
    const nlohmann::json hugeString = std::string(50u << 20, 'y');
    const std::string brief = BriefJson(hugeString);
    EXPECT_LT(brief.size(), 240u);
    EXPECT_EQ(brief.rfind("\"yyy", 0), 0u);
    // The ellipsis takes three bytes in UTF-8.
    EXPECT_EQ(brief.substr(brief.size() - 3), "…");

    nlohmann::json many = nlohmann::json::array();
    for (int i = 0; i < 100000; ++i) many.push_back(i);
    EXPECT_LT(BriefJson(many).size(), 240u);
    EXPECT_EQ(BriefJson(many).rfind("[0,1,2,", 0), 0u);

    EXPECT_EQ(BriefJson(nlohmann::json::parse(R"({"a":[1,true,null],"b":"c"})")),
              R"({"a":[1,true,null],"b":"c"})");

    std::string accents;
    for (int i = 0; i < 300; ++i) accents += "\xC3\xA9";
    EXPECT_TRUE(IsValidUtf8(BriefJson(nlohmann::json(accents), 201)));
}

TEST(JsonGuardTest, ContentErrorsCapWhateverTheyAreGiven) {
    const ContentError e(std::string(5000, 'f'), std::string(5000, 'p'), std::string(100000, 'x'));
    EXPECT_LT(std::string(e.what()).size(), 1400u);
    EXPECT_NE(std::string(e.what()).find("(100000 bytes)"), std::string::npos);
}

}  // namespace
}  // namespace engine
