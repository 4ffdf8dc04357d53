/*
 * Works out the player's language as an English name. Current() looks at the override, then the
 * environment variable, then SDL's first preferred locale, and passes the first one present to
 * NameOf, which takes a name or a locale tag. A source that is present but not recognised gives
 * Unknown; the next one is not tried.
 */
#include "engine/platform/services/SystemLanguage.h"

#include <SDL.h>

#include <cctype>
#include <cstdlib>
#include <mutex>
#include <utility>

namespace engine {

namespace {
// Searched by name and by code. Codes may share a name, as nb and no do. The zh row serves only
// the name Chinese, since NameOf handles that code itself.
constexpr std::pair<std::string_view, std::string_view> kLanguages[] = {
    {"af", "Afrikaans"},     {"ar", "Arabic"},        {"eu", "Basque"},        {"be", "Belarusian"},
    {"bg", "Bulgarian"},     {"ca", "Catalan"},       {"zh", "Chinese"},       {"cs", "Czech"},
    {"da", "Danish"},        {"nl", "Dutch"},         {"en", "English"},       {"et", "Estonian"},
    {"fo", "Faroese"},       {"fi", "Finnish"},       {"fr", "French"},        {"de", "German"},
    {"el", "Greek"},         {"he", "Hebrew"},        {"hu", "Hungarian"},     {"is", "Icelandic"},
    {"id", "Indonesian"},    {"it", "Italian"},       {"ja", "Japanese"},      {"ko", "Korean"},
    {"lv", "Latvian"},       {"lt", "Lithuanian"},    {"nb", "Norwegian"},     {"no", "Norwegian"},
    {"pl", "Polish"},        {"pt", "Portuguese"},    {"ro", "Romanian"},      {"ru", "Russian"},
    {"sh", "SerboCroatian"}, {"hr", "SerboCroatian"}, {"sr", "SerboCroatian"}, {"sk", "Slovak"},
    {"sl", "Slovenian"},     {"es", "Spanish"},       {"sv", "Swedish"},       {"th", "Thai"},
    {"tr", "Turkish"},       {"uk", "Ukrainian"},     {"vi", "Vietnamese"},    {"hi", "Hindi"},
};

std::mutex g_mutex;
std::optional<std::string>& Override() {
    static std::optional<std::string> o;
    return o;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    // tolower is undefined for most negative values, hence the step through unsigned char.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}
}  // namespace

std::string SystemLanguage::NameOf(std::string_view locale) {
    // Names must match exactly, case included: Korean passes through, while korean is taken as a
    // code and gives Unknown.
    for (const auto& [code, name] : kLanguages)
        if (name == locale) return std::string(name);
    if (locale == "ChineseSimplified" || locale == "ChineseTraditional") return std::string(locale);
    std::string l = Lower(locale);
    // ko_KR.UTF-8 has become ko_kr.utf-8 and is cut at the first separator, leaving ko. Without a
    // separator the whole text stays.
    std::string lang = l.substr(0, l.find_first_of("-_.@"));
    if (lang == "zh") {
        // Traditional script where the region or script tag says so; simplified otherwise.
        bool traditional = l.find("hant") != std::string::npos || l.find("tw") != std::string::npos ||
                           l.find("hk") != std::string::npos || l.find("mo") != std::string::npos;
        return traditional ? "ChineseTraditional" : "ChineseSimplified";
    }
    for (const auto& [code, name] : kLanguages)
        if (code == lang) return std::string(name);
    return "Unknown";
}

void SystemLanguage::setOverride(std::optional<std::string> nameOrCode) {
    std::lock_guard lock(g_mutex);
    Override() = std::move(nameOrCode);
}

std::string SystemLanguage::Current() {
    {
        std::lock_guard lock(g_mutex);
        if (Override()) return NameOf(*Override());
    }
    if (const char* env = std::getenv("SNIPER_LANGUAGE"); env && *env) return NameOf(env);
    SDL_Locale* locales = SDL_GetPreferredLocales();
    std::string result = "Unknown";
    if (locales) {
        if (locales[0].language) {
            std::string tag = locales[0].language;
            // pt and BR become pt_BR. The country can be what lets NameOf choose between the two
            // Chinese names.
            if (locales[0].country) tag += std::string("_") + locales[0].country;
            result = NameOf(tag);
        }
        SDL_free(locales);
    }
    return result;
}

}  // namespace engine
