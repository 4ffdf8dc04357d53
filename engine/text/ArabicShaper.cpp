#include "engine/text/ArabicShaper.h"

#include "engine/text/Utf8.h"

#include <fribidi.h>

#include <cstdint>
#include <vector>

namespace engine {

namespace {

// fribidi keeps the string length when it joins lam and alef: the second letter's slot is
// filled with a zero-width no-break space, which fonts may draw as a box.
constexpr char32_t kLigatureFiller = 0xFEFF;

std::vector<char32_t> Decode(std::string_view s) {
    std::vector<char32_t> out;
    Utf8::Decode(s, out);
    return out;
}

void Encode(char32_t cp, std::string& out) { Utf8::Append(cp, out); }

bool IsArabic(char32_t cp) { return (cp >= 0x0600 && cp <= 0x06FF) || (cp >= 0x0750 && cp <= 0x077F); }

void ShapeLine(const std::vector<char32_t>& text, size_t begin, size_t end, std::string& out) {
    const auto len = static_cast<FriBidiStrIndex>(end - begin);
    if (len == 0) return;
    std::vector<FriBidiChar> logical(text.begin() + static_cast<std::ptrdiff_t>(begin),
                                     text.begin() + static_cast<std::ptrdiff_t>(end));
    std::vector<FriBidiChar> visual(logical.size() + 1, 0);
    // The texts shaped here are Arabic-language texts, so a line that starts with a Latin word
    // or a number still reads right to left.
    FriBidiParType base = FRIBIDI_PAR_RTL;
    const FriBidiLevel ok =
        fribidi_log2vis(logical.data(), len, &base, visual.data(), nullptr, nullptr, nullptr);
    if (ok == 0) {  // fribidi ran out of memory: show the letters unshaped rather than nothing
        for (char32_t cp : logical) Encode(cp, out);
        return;
    }
    for (FriBidiStrIndex i = 0; i < len; ++i) {
        const char32_t cp = visual[static_cast<size_t>(i)];
        if (cp != kLigatureFiller) Encode(cp, out);
    }
}

}  // namespace

std::string ArabicShaper::Shape(std::string_view utf8) {
    const std::vector<char32_t> text = Decode(utf8);
    std::string out;
    out.reserve(utf8.size() + 8);
    size_t lineStart = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == U'\n' || text[i] == U'\r') {
            ShapeLine(text, lineStart, i, out);
            if (i < text.size()) Encode(text[i], out);
            lineStart = i + 1;
        }
    }
    return out;
}

bool ArabicShaper::ContainsArabic(std::string_view utf8) {
    for (char32_t cp : Decode(utf8))
        if (IsArabic(cp)) return true;
    return false;
}

}  // namespace engine
