/*
 * Asks SDL to rumble the attached game controllers for a short fixed time, and counts the calls in
 * an atomic.
 */
#include "engine/platform/services/Vibration.h"

#include <SDL.h>

#include <atomic>

namespace engine {

namespace {
std::atomic<int> g_requests{0};
}

int Vibration::Vibrate() {
    ++g_requests;
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return 0;
    int started = 0;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        // Opened once and left open: closing the handle would cut the rumble short.
        SDL_GameController* pad = SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(i));
        // The first call for a pad opens it; later ones find the open handle by its instance ID.
        if (!pad) pad = SDL_GameControllerOpen(i);
        if (pad && SDL_GameControllerHasRumble(pad) &&
            SDL_GameControllerRumble(pad, 0xFFFF, 0xFFFF, kMilliseconds) == 0)
            ++started;
    }
    return started;
}

int Vibration::requests() { return g_requests; }
void Vibration::resetRequests() { g_requests = 0; }

}  // namespace engine
