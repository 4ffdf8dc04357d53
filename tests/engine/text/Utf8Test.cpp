// The one UTF-8 coder in both modes: what texts turn into replacement characters, strict
// decoding refuses.

#include "engine/text/Utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Utf8;

TEST(Utf8, TextsReplaceWhatStrictDecodingRefuses) {
    constexpr char32_t R = Utf8::kReplacement;
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<char32_t> text;  // lenient
        bool valid;                  // strict
    };
    // A broken sequence costs one replacement for the longest part that could still have become
    // valid, and decoding resumes at the byte that broke it. E2 82 before 'a' is a good start cut
    // short, so it gives one. In ED A0 80 the A0 may not follow ED, so the three bytes fail one by
    // one and give three.
    const std::vector<Case> cases = {
        {"ascii", "ab", {'a', 'b'}, true},
        {"two, three and four bytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", {0xE9, 0x20AC, 0x1F600}, true},
        {"the last scalar value", "\xF4\x8F\xBF\xBF", {0x10FFFF}, true},
        {"a stray continuation",
         "a\x80"
         "b",
         {'a', R, 'b'},
         false},
        {"an overlong slash: its continuation stands alone", "\xC0\xAF", {R, R}, false},
        {"a surrogate", "\xED\xA0\x80", {R, R, R}, false},
        {"past U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}, false},
        {"truncated: resumes at the byte that did not fit",
         "\xE2\x82"
         "a",
         {R, 'a'},
         false},
        {"truncated at the end", "a\xF0\x9F", {'a', R}, false},
        {"a lead that starts nothing", "\xFF", {R}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<char32_t> decoded;
        Utf8::Decode(c.bytes, decoded);
        EXPECT_EQ(decoded, c.text);
        EXPECT_EQ(Utf8::IsValid(c.bytes), c.valid);
        // Only valid rows can round-trip, since a replacement no longer tells which bytes it stood
        // for.
        if (c.valid) {
            EXPECT_EQ(Utf8::Encode(decoded.data(), decoded.data() + decoded.size()), c.bytes) << "round trip";
            // Strict decoding returns just the first code point: for the row starting C3 A9 that
            // is E9 with length 2.
            const auto first = Utf8::DecodeStrict(c.bytes);
            ASSERT_TRUE(first);
            EXPECT_EQ(first->codePoint, c.text[0]);
            EXPECT_EQ(first->length, Utf8::LengthFromLead(static_cast<unsigned char>(c.bytes[0])));
        }
    }
    EXPECT_FALSE(Utf8::DecodeStrict(""));
    EXPECT_FALSE(Utf8::DecodeStrict("\xC0\xAF"));
    EXPECT_EQ(Utf8::LengthFromLead(0xC1), 0u) << "a lead only overlong forms start";
    // F5 would start at 5 << 18 = 0x140000, already beyond the last code point.
    EXPECT_EQ(Utf8::LengthFromLead(0xF5), 0u) << "a lead only values past U+10FFFF start";
}

}  // namespace
