#pragma once
// Where input sources (the window backend, input scripts, tests) hand over raw events. Events are
// queued in arrival order and become this frame's state in the input phase of the next frame.
// Positions are pixels, origin bottom-left, y up: sources convert before feeding.

#include "engine/math/Vector.h"

#include <string_view>

namespace engine {

class InputFeed {
public:
    virtual ~InputFeed() = default;

    virtual void fingerDown(int fingerId, Vector2 position) = 0;
    virtual void fingerMove(int fingerId, Vector2 position) = 0;
    virtual void fingerUp(int fingerId, Vector2 position) = 0;
    // The system took the finger away (a call, a gesture of the OS).
    virtual void fingerCancel(int fingerId) = 0;

    virtual void mouseMove(Vector2 position) = 0;
    // Buttons: 0 left, 1 right, 2 middle.
    virtual void mouseButton(int button, bool down, Vector2 position) = 0;
    virtual void mouseWheel(Vector2 delta) = 0;

    // Key names as Input reads them ("space", "a", "escape", "left shift"); case does not matter.
    virtual void key(std::string_view name, bool down) = 0;

    // A gamepad's button or axis by its name (engine/input/Gamepad.h); an axis event gives the
    // axis's new value. Every connected pad feeds the same names.
    virtual void gamepadButton(std::string_view name, bool down) = 0;
    virtual void gamepadAxis(std::string_view name, float value) = 0;
};

}  // namespace engine
