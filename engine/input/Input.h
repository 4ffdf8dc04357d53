#pragma once
// This frame's touches, mouse and keys, read by the game on the main thread. The state changes
// only in the input phase of a frame (InputSystem::onInput), so every reader in a frame agrees.
//
// Touches include the ones that ended this frame (phase Ended or Canceled); they are gone the
// frame after. While no real finger is down, the left mouse button acts as finger 0.

#include "engine/input/Touch.h"
#include "engine/math/Vector.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Input {
public:
    static int touchCount() { return static_cast<int>(s_.touches.size()); }
    // An index outside [0, touchCount) is logged as an error and reads as a default touch.
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches() { return s_.touches; }

    static Vector2 mousePosition() { return s_.mousePosition; }
    // Buttons 0 left, 1 right, 2 middle; any other number reads false.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    // Wheel movement this frame (y: away from the user is positive).
    static Vector2 mouseScrollDelta() { return s_.scrollDelta; }

    // Key names compare without regard to case.
    static bool GetKey(std::string_view name);
    static bool GetKeyDown(std::string_view name);
    static bool GetKeyUp(std::string_view name);

    // Gamepad buttons and axes by name (engine/input/Gamepad.h); an axis no pad moved reads 0.
    static bool GetGamepadButton(std::string_view name);
    static bool GetGamepadButtonDown(std::string_view name);
    static bool GetGamepadButtonUp(std::string_view name);
    static float GetGamepadAxis(std::string_view name);

    // Nothing held, nothing touched (tests and the start of a run).
    static void reset() { s_ = State{}; }

private:
    friend class InputSystem;
    static constexpr int kButtons = 3;
    struct State {
        std::vector<Touch> touches;
        Vector2 mousePosition{0.0f, 0.0f};
        Vector2 scrollDelta{0.0f, 0.0f};
        std::array<bool, kButtons> held{}, pressed{}, released{};
        std::vector<std::string> keysHeld, keysPressed, keysReleased;  // lower case
        std::vector<std::string> padHeld, padPressed, padReleased;
        std::array<float, 6> padAxes{};  // in the order of gamepad::kAxes
    };
    static State s_;
};

}  // namespace engine
