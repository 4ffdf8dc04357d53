/*
 * Turns UTF-8 bytes into code points and back. Decoding rests on one step function that returns a
 * character, how far to advance and whether the bytes were valid: the tolerant decoder keeps the
 * replacement characters, while the strict functions give up at the first invalid step. A step
 * advances by at least one byte, so the loops end on any input.
 */
#include "engine/text/Utf8.h"

namespace engine {

namespace {

// One step of decoding at s[i]: the character, how far to move on, and whether it was valid.
struct Step {
    char32_t codePoint;
    size_t advance;
    bool valid;
};

Step StepAt(std::string_view s, size_t i) {
    const size_t n = s.size();
    auto b = static_cast<unsigned char>(s[i]);
    // The lead's top bits give the length: 0xC3 >> 5 is 6, so two bytes. 0 is left for a stray
    // continuation byte and for 0xF8 and above.
    int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (len == 0) return {Utf8::kReplacement, 1, false};
    if (len == 1) return {b, 1, true};
    // The mask keeps the lead's payload bits, 0x0F for three bytes. E2 82 AC starts as 0x2,
    // becomes 0x82, then 0x20AC.
    char32_t cp = b & (0x7F >> len);
    int k = 1;
    for (; k < len && i + static_cast<size_t>(k) < n; ++k) {
        auto c = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
        if ((c & 0xC0) != 0x80) break;
        cp = (cp << 6) | (c & 0x3F);
    }
    // The lowest code point that needs each length. C0 80 decodes to 0, below 0x80, so it is
    // refused as overlong.
    static constexpr char32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (k < len || cp < kMin[len] || !Utf8::IsScalarValue(cp)) {
        // A truncated sequence costs one character and resumes at the byte that did not fit;
        // an overlong, surrogate or out-of-range one is bad from its lead, whose continuation
        // bytes then stand alone (one replacement each, as Unicode recommends).
        return {Utf8::kReplacement, static_cast<size_t>(k < len ? k : 1), false};
    }
    return {cp, static_cast<size_t>(len), true};
}

}  // namespace

void Utf8::Decode(std::string_view s, std::vector<char32_t>& out) {
    out.clear();
    for (size_t i = 0; i < s.size();) {
        const Step step = StepAt(s, i);
        out.push_back(step.codePoint);
        i += step.advance;
    }
}

std::optional<Utf8::Char> Utf8::DecodeStrict(std::string_view bytes) {
    if (bytes.empty()) return std::nullopt;
    const Step step = StepAt(bytes, 0);
    if (!step.valid) return std::nullopt;
    return Char{step.codePoint, step.advance};
}

bool Utf8::IsValid(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        const Step step = StepAt(text, i);
        if (!step.valid) return false;
        i += step.advance;
    }
    return true;
}

// C0 and C1 could only begin overlong forms, and F5 upwards only values past U+10FFFF, so they
// give 0. The bytes after the lead still need checking.
std::size_t Utf8::LengthFromLead(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// Splits the value into groups of six bits from the low end: U+20AC becomes E2 82 AC.
void Utf8::Append(char32_t cp, std::string& out) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string Utf8::Encode(const char32_t* begin, const char32_t* end) {
    std::string s;
    for (const char32_t* p = begin; p != end; ++p) Append(*p, s);
    return s;
}

}  // namespace engine
