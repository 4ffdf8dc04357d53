#pragma once
// Arabic text for display: letters joined into their contextual presentation forms (lam-alef
// ligatures included) and put in visual order, right to left, so a renderer that draws glyphs
// left to right shows it correctly. Diacritics stay after their letter, digits stay Western
// and in reading order. Text without Arabic letters comes back unchanged.

#include <string>
#include <string_view>

namespace engine {

class ArabicShaper {
public:
    // UTF-8 in, UTF-8 out. Each line is shaped on its own (line breaks stay where they are).
    // Bytes that are not valid UTF-8 become U+FFFD rather than being dropped.
    static std::string Shape(std::string_view utf8);

    // Whether the text holds any Arabic letter or mark (U+0600..U+06FF, U+0750..U+077F).
    static bool ContainsArabic(std::string_view utf8);
};

}  // namespace engine
