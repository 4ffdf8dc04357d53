#include "engine/text/Utf8.h"

namespace engine {

void Utf8::Decode(std::string_view s, std::vector<char32_t>& out) {
    out.clear();
    size_t i = 0, n = s.size();
    while (i < n) {
        auto b = static_cast<unsigned char>(s[i]);
        int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        if (len == 0) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        if (len == 1) {
            out.push_back(b);
            ++i;
            continue;
        }
        char32_t cp = b & (0x7F >> len);
        int k = 1;
        for (; k < len && i + static_cast<size_t>(k) < n; ++k) {
            auto c = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((c & 0xC0) != 0x80) break;
            cp = (cp << 6) | (c & 0x3F);
        }
        static constexpr char32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (k < len || cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            // A truncated sequence costs one character and resumes at the byte that did not fit;
            // an overlong, surrogate or out-of-range one is bad from its lead, whose continuation
            // bytes then stand alone (one replacement each, as Unicode recommends).
            out.push_back(kReplacement);
            i += static_cast<size_t>(k < len ? k : 1);
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(len);
    }
}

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
