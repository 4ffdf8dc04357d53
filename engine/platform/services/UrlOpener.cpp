/*
 * Checks an address and then either hands it to SDL or, in headless mode, logs and records it.
 * OpenStorePage builds an address and goes through OpenUrl, so the same checks and headless rule
 * apply. The headless setting and the recorded list share one mutex.
 */
#include "engine/platform/services/UrlOpener.h"

#include "engine/core/Log.h"

#include <SDL.h>

#include <cctype>
#include <mutex>

namespace engine {

namespace {
struct State {
    std::mutex mutex;
    // Empty means the choice follows HasRealWindow().
    std::optional<bool> headless;
    std::vector<std::string> recorded;
};
State& St() {
    static State s;
    return s;
}

bool HasRealWindow() {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) return false;
    std::string_view d(driver);
    return d != "offscreen" && d != "dummy";
}
}  // namespace

std::optional<std::string> UrlOpener::Check(std::string_view url) {
    constexpr std::string_view kScheme = "https://";
    if (url.size() > 2048) return "address longer than 2048 characters";
    // Must come before the loop, which indexes the first eight characters.
    if (url.size() < kScheme.size()) return "not an https address";
    for (size_t i = 0; i < kScheme.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != kScheme[i]) return "not an https address";
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return "address contains a space or control character";
    std::string_view rest = url.substr(kScheme.size());
    // If the rest is host:80/a?b this gives host:80, and the name below is host.
    std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
    // Looked for before the port is cut off: in a:b@c the name would otherwise come out as a,
    // though the real host is c.
    if (auto at = host.rfind('@'); at != std::string_view::npos) return "address carries a user name";
    std::string_view name = host.substr(0, host.find(':'));
    if (name.empty()) return "address has no host";
    for (unsigned char c : name)
        if (!std::isalnum(c) && c != '.' && c != '-') return "host name has a character that is not allowed";
    return std::nullopt;
}

bool UrlOpener::OpenUrl(std::string_view url) {
    if (auto why = Check(url)) {
        Log::WarningF("open url refused ({}): {}", *why, url);
        return false;
    }
    State& s = St();
    bool headless;
    {
        // The choice and the record are made under the lock; logging and launching happen after it
        // is released.
        std::lock_guard lock(s.mutex);
        headless = s.headless.value_or(!HasRealWindow());
        if (headless) s.recorded.emplace_back(url);
    }
    if (headless) {
        Log::MessageF("open url (headless, not launched): {}", url);
        return true;
    }
    // SDL needs a terminated string, which a string_view does not promise.
    if (SDL_OpenURL(std::string(url).c_str()) != 0) {
        Log::WarningF("open url failed: {}: {}", url, SDL_GetError());
        return false;
    }
    return true;
}

bool UrlOpener::OpenStorePage(std::string_view packageId) {
    bool ok = !packageId.empty() && packageId.size() <= 255;
    // Characters such as & or # are refused because they would change the query the id is placed
    // in.
    for (unsigned char c : packageId) ok = ok && (std::isalnum(c) || c == '.' || c == '_');
    if (!ok) {
        Log::WarningF("open store page refused: \"{}\" is not a package id", packageId);
        return false;
    }
    return OpenUrl("https://play.google.com/store/apps/details?id=" + std::string(packageId));
}

void UrlOpener::setHeadless(std::optional<bool> headless) {
    std::lock_guard lock(St().mutex);
    St().headless = headless;
}

std::vector<std::string> UrlOpener::recorded() {
    std::lock_guard lock(St().mutex);
    return St().recorded;
}

void UrlOpener::clearRecorded() {
    std::lock_guard lock(St().mutex);
    St().recorded.clear();
}

}  // namespace engine
