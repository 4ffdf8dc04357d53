#pragma once
// UTF-8 for texts: malformed bytes (stray continuations, truncated or overlong sequences,
// surrogates, values past U+10FFFF) each become U+FFFD, never an error.

#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct Utf8 {
    static constexpr char32_t kReplacement = 0xFFFD;
    static void Decode(std::string_view text, std::vector<char32_t>& out);
    static void Append(char32_t cp, std::string& out);
    static std::string Encode(const char32_t* begin, const char32_t* end);
};

}  // namespace engine
