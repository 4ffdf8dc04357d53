#pragma once
// Opens web pages in the system browser: https addresses only (anything else is refused and
// logged). With a real window the page goes to SDL_OpenURL; headless runs (and runs without a
// window) never launch a browser: the address is logged and recorded for tests to read.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class UrlOpener {
public:
    // True when the address was accepted (opened, or recorded when headless).
    static bool OpenUrl(std::string_view url);
    // The store page of an app by its package id ("com.example.game"), as an https address.
    static bool OpenStorePage(std::string_view packageId);

    // Empty when `url` may be opened; otherwise why not.
    static std::optional<std::string> Check(std::string_view url);

    // Forces headless behaviour on or off; by default it follows whether SDL has a real window.
    static void setHeadless(std::optional<bool> headless);
    static std::vector<std::string> recorded();
    static void clearRecorded();
};

}  // namespace engine
