#pragma once
// The names a gamepad's buttons and axes go by, everywhere in the engine and the game: SDL's game
// controller names, so a device, an input script and a binding all say the same thing. Axes read
// -1..1 (sticks: right and down are positive, as SDL reports them); the triggers read 0..1.

#include <array>
#include <string_view>

namespace engine::gamepad {

inline constexpr std::array<std::string_view, 15> kButtons = {"a",
                                                              "b",
                                                              "x",
                                                              "y",
                                                              "back",
                                                              "guide",
                                                              "start",
                                                              "leftstick",
                                                              "rightstick",
                                                              "leftshoulder",
                                                              "rightshoulder",
                                                              "dpup",
                                                              "dpdown",
                                                              "dpleft",
                                                              "dpright"};

inline constexpr std::array<std::string_view, 6> kAxes = {"leftx",  "lefty",       "rightx",
                                                          "righty", "lefttrigger", "righttrigger"};

inline bool IsButton(std::string_view name) {
    for (auto b : kButtons)
        if (b == name) return true;
    return false;
}
inline bool IsAxis(std::string_view name) {
    for (auto a : kAxes)
        if (a == name) return true;
    return false;
}
inline bool IsTrigger(std::string_view axis) { return axis == "lefttrigger" || axis == "righttrigger"; }

}  // namespace engine::gamepad
