#pragma once
// The part of the screen free of notches and rounded corners, in screen pixels (origin bottom
// left). The whole screen on a desktop; simulate() carves insets off it to try a phone layout
// (the app's --safe-area flag).

#include "engine/math/Rect.h"

#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct SafeAreaInsets {
    float top = 0.0f, bottom = 0.0f, left = 0.0f, right = 0.0f;
};

class SafeArea {
public:
    static Rect Get();
    // False (nothing changed) for a negative or non-finite inset.
    static bool simulate(const SafeAreaInsets& insets);
    static void clear();
    // "top,bottom,left,right" in pixels, e.g. "88,34,0,0"; nullopt with `error` otherwise.
    static std::optional<SafeAreaInsets> ParseInsets(std::string_view text, std::string& error);
};

}  // namespace engine
