#pragma once
// The device's system language, by English name ("Korean", "English", ...). The platform has no
// locale service yet, so this reads the POSIX locale variables; tests and a later platform
// service replace the source.

#include <functional>
#include <string>
#include <string_view>

class SystemLanguage {
public:
    SystemLanguage() = delete;

    using Source = std::function<std::string()>;

    // The language name, or "Unknown" when the locale names none this game knows.
    static std::string Get();
    // An empty source goes back to the locale variables.
    static void SetSource(Source source);

    // "ko_KR.UTF-8" -> "Korean"; "C", "" and unknown codes -> "Unknown".
    static std::string FromLocale(std::string_view locale);
};
