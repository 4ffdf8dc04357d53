/*
 * Answers queries about touches, mouse buttons, keys and gamepads from one static state. The
 * functions here only read it; InputSystem fills it in the input phase, so answers agree for the
 * rest of the frame.
 */
#include "engine/input/Input.h"

#include "engine/core/Log.h"
#include "engine/input/Gamepad.h"

#include <algorithm>
#include <cctype>

namespace engine {

// Starts with nothing held or touched, the same state reset() restores.
Input::State Input::s_{};

namespace {

bool SameKey(std::string_view a, std::string_view b) {
    // The sizes are compared first because std::equal reads as many characters from b as a has.
    // The casts matter because std::tolower is undefined for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

bool Holds(const std::vector<std::string>& keys, std::string_view name) {
    return std::any_of(keys.begin(), keys.end(), [&](const std::string& k) { return SameKey(k, name); });
}

// The 3 has to match Input::kButtons, the size of the arrays indexed after this test.
bool ValidButton(int button) { return button >= 0 && button < 3; }

}  // namespace

Touch Input::GetTouch(int index) {
    if (index < 0 || index >= touchCount()) {
        Log::ErrorF("Input::GetTouch({}): index out of range (touchCount is {})", index, touchCount());
        return Touch{};
    }
    return s_.touches[static_cast<size_t>(index)];
}

bool Input::GetMouseButton(int button) { return ValidButton(button) && s_.held[static_cast<size_t>(button)]; }
bool Input::GetMouseButtonDown(int button) {
    return ValidButton(button) && s_.pressed[static_cast<size_t>(button)];
}
bool Input::GetMouseButtonUp(int button) {
    return ValidButton(button) && s_.released[static_cast<size_t>(button)];
}

bool Input::GetGamepadButton(std::string_view name) { return Holds(s_.padHeld, name); }
bool Input::GetGamepadButtonDown(std::string_view name) { return Holds(s_.padPressed, name); }
bool Input::GetGamepadButtonUp(std::string_view name) { return Holds(s_.padReleased, name); }
float Input::GetGamepadAxis(std::string_view name) {
    // padAxes is stored in the order of kAxes, so the index of the name is the index of the value.
    // An unknown name reads 0.
    for (size_t i = 0; i < gamepad::kAxes.size(); ++i)
        if (SameKey(gamepad::kAxes[i], name)) return s_.padAxes[i];
    return 0.0f;
}

bool Input::GetKey(std::string_view name) { return Holds(s_.keysHeld, name); }
bool Input::GetKeyDown(std::string_view name) { return Holds(s_.keysPressed, name); }
bool Input::GetKeyUp(std::string_view name) { return Holds(s_.keysReleased, name); }

}  // namespace engine
