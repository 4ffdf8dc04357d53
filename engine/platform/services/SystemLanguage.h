#pragma once
// The player's language as a name ("Korean", "English", "Japanese", "Arabic", ... or
// "Unknown"), from SDL's preferred locales. $SNIPER_LANGUAGE (a name or a code like "ko") or
// setOverride() decide instead, for tests and for trying another language on a desktop.

#include <optional>
#include <string>
#include <string_view>

namespace engine {

class SystemLanguage {
public:
    static std::string Current();
    static void setOverride(std::optional<std::string> nameOrCode);
    // "ko", "ko_KR", "zh-TW" → "Korean", "Korean", "ChineseTraditional"; the name itself passes
    // through; anything else → "Unknown".
    static std::string NameOf(std::string_view localeOrName);
};

}  // namespace engine
