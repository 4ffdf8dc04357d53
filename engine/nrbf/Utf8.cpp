/*
 * Decodes, checks and encodes UTF-8 one character at a time. DecodeUtf8 does the strict work, and
 * IsValidUtf8 walks a whole string by calling it for each non-ASCII character.
 */
#include "engine/nrbf/Utf8.h"

namespace engine::nrbf {

// 0x80 to 0xBF are continuation bytes, 0xC0 and 0xC1 could only start overlong forms, and leads
// above 0xF4 would pass U+10FFFF.
std::size_t Utf8LengthFromLead(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

bool IsScalarValue(char32_t c) { return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF); }

std::optional<DecodedChar> DecodeUtf8(std::string_view bytes) {
    if (bytes.empty()) return std::nullopt;
    const auto lead = static_cast<unsigned char>(bytes[0]);
    const std::size_t length = Utf8LengthFromLead(lead);
    if (length == 0 || length > bytes.size()) return std::nullopt;
    if (length == 1) return DecodedChar{lead, 1};
    // The mask keeps the lead's payload bits, 0x0F for length 3. E2 82 AC gives 2, then 0x82, then
    // 0x20AC.
    char32_t c = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if ((b & 0xC0) != 0x80) return std::nullopt;
        c = (c << 6) | (b & 0x3F);
    }
    // Smallest code point allowed per length. E0 80 80 decodes to 0, below 0x800, and is refused
    // as overlong.
    static constexpr char32_t kMinimum[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < kMinimum[length] || !IsScalarValue(c)) return std::nullopt;
    return DecodedChar{c, length};
}

bool IsValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        // A successful decode uses at least one byte, so the loop always advances.
        auto decoded = DecodeUtf8(text.substr(i));
        if (!decoded) return false;
        i += decoded->length;
    }
    return true;
}

// Nothing is checked here: a surrogate would become three bytes that DecodeUtf8 refuses.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

}  // namespace engine::nrbf
