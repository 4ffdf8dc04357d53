/*
 * Turns SDL game controller events into named button and axis calls on the InputFeed. Handle keeps
 * a process-wide list of open pads, keyed by SDL's instance id, and looks each button, axis or
 * removal event up in it; events of pads not in the list are consumed without effect. Alongside
 * the feed calls it tracks what each pad holds, so that a removal can release it. CloseAll empties
 * the list without sending releases.
 */
#include "engine/platform/GamepadEvents.h"

#include "engine/core/Log.h"
#include "engine/input/Gamepad.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace engine {

namespace {

// One open pad. `held` and `moved` mirror the last state seen per button and axis, since the feed
// must be told what to undo when the pad goes away.
struct Pad {
    SDL_JoystickID id;
    SDL_GameController* controller;
    std::array<bool, SDL_CONTROLLER_BUTTON_MAX> held{};
    std::array<bool, SDL_CONTROLLER_AXIS_MAX> moved{};
};

std::vector<Pad>& Pads() {
    static std::vector<Pad> pads;
    return pads;
}

Pad* Find(SDL_JoystickID id) {
    for (Pad& p : Pads())
        if (p.id == id) return &p;
    return nullptr;
}

// SDL axes run from -32768 to 32767, so the lowest raw value divides to slightly below -1 and is
// clamped.
float AxisValue(int raw) { return std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f); }

// Leaves the flags as they are, because the caller drops the pad right afterwards.
void Release(Pad& pad, InputFeed& feed) {
    for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b)
        if (pad.held[static_cast<size_t>(b)])
            if (const char* name =
                    SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(b)))
                feed.gamepadButton(name, false);
    for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a)
        if (pad.moved[static_cast<size_t>(a)])
            if (const char* name = SDL_GameControllerGetStringForAxis(static_cast<SDL_GameControllerAxis>(a)))
                feed.gamepadAxis(name, 0.0f);
}

}  // namespace

bool GamepadEvents::Handle(const SDL_Event& e, InputFeed& feed) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED: {
            // In an added event `which` is a device index, while the other controller events carry
            // the instance id, so it is converted before the lookup.
            const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(e.cdevice.which);
            // A pad reported twice is not opened again, which keeps one entry and one handle per
            // id.
            if (Find(id)) return true;
            SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which);
            if (!c) {
                Log::WarningF("gamepad {}: cannot open it: {}", e.cdevice.which, SDL_GetError());
                return true;
            }
            Pads().push_back({id, c, {}, {}});
            Log::MessageF("gamepad connected: {}",
                          SDL_GameControllerName(c) ? SDL_GameControllerName(c) : "?");
            return true;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            Pad* pad = Find(e.cdevice.which);
            if (!pad) return true;
            Release(*pad, feed);
            SDL_GameControllerClose(pad->controller);
            // The id is copied first because `pad` points into the vector that erase_if is about
            // to shift.
            const SDL_JoystickID gone = pad->id;
            std::erase_if(Pads(), [gone](const Pad& p) { return p.id == gone; });
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            Pad* pad = Find(e.cbutton.which);
            const char* name =
                SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(e.cbutton.button));
            // The range check must come before the index is used on the fixed-size arrays.
            if (!pad || !name || e.cbutton.button >= SDL_CONTROLLER_BUTTON_MAX) return true;
            const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
            pad->held[e.cbutton.button] = down;
            // Buttons SDL knows beyond the shared set (paddles, touchpad) have no binding.
            if (gamepad::IsButton(name)) feed.gamepadButton(name, down);
            return true;
        }
        case SDL_CONTROLLERAXISMOTION: {
            Pad* pad = Find(e.caxis.which);
            const char* name =
                SDL_GameControllerGetStringForAxis(static_cast<SDL_GameControllerAxis>(e.caxis.axis));
            if (!pad || !name || e.caxis.axis >= SDL_CONTROLLER_AXIS_MAX) return true;
            // An axis back at exactly 0 needs no release later.
            pad->moved[e.caxis.axis] = e.caxis.value != 0;
            if (gamepad::IsAxis(name)) feed.gamepadAxis(name, AxisValue(e.caxis.value));
            return true;
        }
        default: return false;
    }
}

void GamepadEvents::CloseAll() {
    for (Pad& p : Pads()) SDL_GameControllerClose(p.controller);
    Pads().clear();
}

int GamepadEvents::openCount() { return static_cast<int>(Pads().size()); }

}  // namespace engine
