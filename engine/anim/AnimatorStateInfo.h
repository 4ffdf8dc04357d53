#pragma once
// What a layer is playing, as GetCurrentAnimatorStateInfo reports it.

#include <string>
#include <string_view>

namespace engine {

struct AnimatorStateInfo {
    std::string name;      // empty when the layer plays nothing
    std::string fullPath;  // "Base Layer.Idle"
    int shortNameHash = 0;
    int fullPathHash = 0;
    // Keeps counting past 1 (a looping state at 2.25 is in its third pass, a quarter in).
    float normalizedTime = 0;
    float length = 0;  // seconds of the state at speed 1
    float speed = 1;   // the state's speed times its speed parameter
    bool loop = false;

    // The short name or "Layer.State".
    bool IsName(std::string_view n) const { return !name.empty() && (n == name || n == fullPath); }
};

}  // namespace engine
