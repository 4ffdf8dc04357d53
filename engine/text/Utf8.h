#pragma once
// The one UTF-8 coder. Two modes of decoding:
// - for texts (`Decode`): malformed bytes (stray continuations, truncated or overlong sequences,
//   surrogates, values past U+10FFFF) each become U+FFFD, never an error;
// - strict (`DecodeStrict`, `IsValid`), for formats that refuse such text rather than patch it
//   up: the same sequences are invalid there.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct Utf8 {
    static constexpr char32_t kReplacement = 0xFFFD;

    static void Decode(std::string_view text, std::vector<char32_t>& out);

    struct Char {
        char32_t codePoint;
        std::size_t length;  // bytes used
    };
    // The one character at the start of `bytes`; nothing if it is not valid UTF-8.
    static std::optional<Char> DecodeStrict(std::string_view bytes);
    static bool IsValid(std::string_view text);
    // Byte count of a valid character from its first byte (1..4), or 0 if none starts that way.
    static std::size_t LengthFromLead(unsigned char lead);
    static bool IsScalarValue(char32_t c) { return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF); }

    static void Append(char32_t cp, std::string& out);  // cp must be a scalar value
    static std::string Encode(const char32_t* begin, const char32_t* end);
};

}  // namespace engine
