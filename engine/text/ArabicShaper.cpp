#include "engine/text/ArabicShaper.h"

#include <fribidi.h>

#include <cstdint>
#include <vector>

namespace engine {

namespace {

constexpr char32_t kReplacement = 0xFFFD;
// fribidi keeps the string length when it joins lam and alef: the second letter's slot is
// filled with a zero-width no-break space, which fonts may draw as a box.
constexpr char32_t kLigatureFiller = 0xFEFF;

std::vector<char32_t> Decode(std::string_view s) {
    std::vector<char32_t> out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        const auto b0 = static_cast<uint8_t>(s[i]);
        int extra = 0;
        char32_t cp = 0;
        if (b0 < 0x80) {
            cp = b0;
        } else if ((b0 & 0xE0) == 0xC0) {
            extra = 1;
            cp = b0 & 0x1F;
        } else if ((b0 & 0xF0) == 0xE0) {
            extra = 2;
            cp = b0 & 0x0F;
        } else if ((b0 & 0xF8) == 0xF0) {
            extra = 3;
            cp = b0 & 0x07;
        } else {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        bool good = i + static_cast<size_t>(extra) < s.size();
        for (int k = 1; good && k <= extra; ++k) {
            const auto b = static_cast<uint8_t>(s[i + static_cast<size_t>(k)]);
            if ((b & 0xC0) != 0x80) good = false;
            else cp = (cp << 6) | (b & 0x3F);
        }
        static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        if (!good || cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(kReplacement);
            ++i;  // resynchronise on the next byte
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

void Encode(char32_t cp, std::string& out) {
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
