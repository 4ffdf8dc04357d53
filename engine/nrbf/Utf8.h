#pragma once
// Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF. Strings in a save file
// that fail this are reported, not patched up.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine::nrbf {

struct DecodedChar {
    char32_t codePoint;
    std::size_t length;  // bytes used
};

// Decodes the one character at the start of `bytes`; nullopt if it is not valid UTF-8.
std::optional<DecodedChar> DecodeUtf8(std::string_view bytes);
// Byte count of a character from its first byte (1..4), or 0 if no character starts that way.
std::size_t Utf8LengthFromLead(unsigned char lead);
bool IsValidUtf8(std::string_view text);
bool IsScalarValue(char32_t c);
void AppendUtf8(std::string& out, char32_t c);  // c must be a scalar value

}  // namespace engine::nrbf
