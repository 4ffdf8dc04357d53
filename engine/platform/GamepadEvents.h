#pragma once
// Game controllers through SDL's game controller API: pads are opened as they connect (SDL sends
// a device-added event for every pad already there once its controller subsystem is up) and their
// buttons and axes go to the InputFeed by their names (engine/input/Gamepad.h). A pad that goes
// away releases what it held, so nothing stays pressed. The window backend hands every event to
// Handle; anything that pumps SDL events itself (a test with a virtual joystick) can do the same.

#include "engine/input/InputFeed.h"

union SDL_Event;

namespace engine {

class GamepadEvents {
public:
    // True when the event was a game controller's (and was handled).
    static bool Handle(const SDL_Event& e, InputFeed& feed);
    // Closes every pad opened here (the end of a run).
    static void CloseAll();
    static int openCount();
};

}  // namespace engine
