/*
 * Finds the system language as an English name. Get prefers an installed source and otherwise
 * passes the first non-empty locale variable to FromLocale, which looks its language code up in a
 * fixed table.
 */
#include "game/data/SystemLanguage.h"

#include <array>
#include <cctype>
#include <cstdlib>
#include <utility>

namespace {

// A function-local static is built on first use, so a source can be set even during static
// initialisation of another file.
SystemLanguage::Source& Override() {
    static SystemLanguage::Source source;
    return source;
}

// The languages of the localisation table, by ISO 639-1 code.
constexpr std::array<std::pair<std::string_view, std::string_view>, 14> kLanguages{{
    {"ar", "Arabic"},
    {"de", "German"},
    {"en", "English"},
    {"es", "Spanish"},
    {"fr", "French"},
    {"id", "Indonesian"},
    {"it", "Italian"},
    {"ja", "Japanese"},
    {"ko", "Korean"},
    {"pt", "Portuguese"},
    {"ru", "Russian"},
    {"th", "Thai"},
    {"tr", "Turkish"},
    {"zh", "Chinese"},
}};

}  // namespace

std::string SystemLanguage::FromLocale(std::string_view locale) {
    // language[_territory][.codeset][@modifier]
    const std::size_t end = locale.find_first_of("_.@-");
    // With no separator, end is npos and the whole text is the code; "pt-BR" is cut at 2 and gives
    // "pt".
    std::string code(locale.substr(0, end));
    for (char& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const auto& [iso, name] : kLanguages) {
        if (code == iso) return std::string(name);
    }
    return "Unknown";
}

std::string SystemLanguage::Get() {
    if (Override()) return Override()();
    // POSIX precedence for the messages category.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        // The first non-empty variable decides even if its language is unknown: LC_ALL=C gives
        // "Unknown" although LANG may be ko_KR.
        if (value && *value) return FromLocale(value);
    }
    return "Unknown";
}

void SystemLanguage::SetSource(Source source) { Override() = std::move(source); }
