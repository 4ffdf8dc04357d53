#pragma once
// The player's comfort options, kept in the preference store. Every default keeps the game as
// it is designed; the settings panel toggles them.
//   "comfort_reduce_motion"   1: the bullet-follow chase lasts at most 0.5 s and the camera never shakes
//   "comfort_safe_colours"    1: outline colours told apart without red and green
//   "comfort_large_text"      1: the HUD's texts drawn larger

#include "engine/math/Color.h"

class ComfortOptions {
public:
    static constexpr const char* kReduceMotion = "comfort_reduce_motion";
    static constexpr const char* kSafeColours = "comfort_safe_colours";
    static constexpr const char* kLargeText = "comfort_large_text";
    static constexpr float kReducedChaseSeconds = 0.5f;
    static constexpr float kLargeTextScale = 1.25f;

    static bool ReduceMotion();
    static bool SafeColours();
    static bool LargeText();
    static void SetReduceMotion(bool on);
    static void SetSafeColours(bool on);
    static void SetLargeText(bool on);

    // An outline colour as the player should see it: red becomes orange and green becomes blue
    // when safe colours are on; anything else stays.
    static engine::Color OutlineColour(engine::Color designed);
};
