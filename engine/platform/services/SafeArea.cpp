/*
 * Turns optional simulated insets into a rectangle in screen pixels. simulate() stores them under
 * a mutex, clear() drops them, and Get() applies them to the screen size at the time of the call.
 * ParseInsets only converts text and leaves the stored insets alone.
 */
#include "engine/platform/services/SafeArea.h"

#include "engine/input/Screen.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <mutex>

namespace engine {

namespace {
std::mutex g_mutex;
std::optional<SafeAreaInsets> g_insets;
}  // namespace

Rect SafeArea::Get() {
    float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    std::lock_guard lock(g_mutex);
    if (!g_insets) return {0.0f, 0.0f, w, h};
    const SafeAreaInsets& i = *g_insets;
    // Insets larger than the screen leave an empty area rather than a negative one.
    float x = std::min(i.left, w), y = std::min(i.bottom, h);
    // A 1080 by 2340 screen with 88 on top and 34 at the bottom gives {0, 34, 1080, 2218}.
    return {x, y, std::max(0.0f, w - i.left - i.right), std::max(0.0f, h - i.top - i.bottom)};
}

bool SafeArea::simulate(const SafeAreaInsets& insets) {
    for (float v : {insets.top, insets.bottom, insets.left, insets.right})
        if (!std::isfinite(v) || v < 0.0f) return false;
    std::lock_guard lock(g_mutex);
    g_insets = insets;
    return true;
}

void SafeArea::clear() {
    std::lock_guard lock(g_mutex);
    g_insets.reset();
}

std::optional<SafeAreaInsets> SafeArea::ParseInsets(std::string_view text, std::string& error) {
    float v[4] = {};
    size_t start = 0;
    for (int i = 0; i < 4; ++i) {
        size_t end = text.find(',', start);
        // The first three numbers need a comma after them and the fourth must have none, so both
        // 1,2,3 and 1,2,3,4,5 are refused.
        if ((i < 3) != (end != std::string_view::npos)) {
            error = "safe area \"" + std::string(text) + "\": expected four numbers top,bottom,left,right";
            return std::nullopt;
        }
        std::string_view part =
            text.substr(start, end == std::string_view::npos ? text.size() - start : end - start);
        auto [ptr, ec] = std::from_chars(part.data(), part.data() + part.size(), v[i]);
        // from_chars stops at the first character it cannot use, so 88px fails the end test. It
        // also reads inf and nan, hence isfinite.
        if (ec != std::errc() || ptr != part.data() + part.size() || !std::isfinite(v[i]) || v[i] < 0.0f) {
            error =
                "safe area \"" + std::string(text) + "\": \"" + std::string(part) + "\" is not a pixel count";
            return std::nullopt;
        }
        start = end + 1;
    }
    return SafeAreaInsets{v[0], v[1], v[2], v[3]};
}

}  // namespace engine
