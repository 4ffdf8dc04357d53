/*
 * Keeps the display settings in one file-level record. The native size is found on first need, at
 * the latest just before the first resolution change, and then stays cached; an accepted
 * resolution goes to Screen and bumps a counter. The rate and vsync setters bring values into
 * range, and SecondsToWait turns them into a sleep time.
 */
#include "engine/platform/services/DisplaySettings.h"

#include "engine/input/Screen.h"

#include <SDL.h>

#include <algorithm>

namespace engine {

namespace {
struct State {
    int nativeW = 0, nativeH = 0;
    bool fullscreen = false;
    int version = 0;
    int targetFrameRate = -1;
    int vSync = 1;
};
State g;

void EnsureNative() {
    // A positive width marks the size as known, so one given through setNativeSize is kept too.
    if (g.nativeW > 0) return;
    SDL_DisplayMode mode{};
    if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.w > 0 && mode.h > 0) {
        g.nativeW = mode.w;
        g.nativeH = mode.h;
    } else {
        g.nativeW = Screen::width();
        g.nativeH = Screen::height();
    }
}
}  // namespace

int DisplaySettings::nativeWidth() {
    EnsureNative();
    return g.nativeW;
}

int DisplaySettings::nativeHeight() {
    EnsureNative();
    return g.nativeH;
}

void DisplaySettings::setNativeSize(int width, int height) {
    if (width < 1 || height < 1) return;
    g.nativeW = width;
    g.nativeH = height;
}

bool DisplaySettings::SetResolution(int width, int height, bool fullscreen) {
    constexpr int kMax = 16384;
    if (width < 1 || height < 1 || width > kMax || height > kMax) return false;
    EnsureNative();  // the size before the change is the native one
    // A refusal by Screen leaves the flag and the counter untouched.
    if (!Screen::setSize(width, height)) return false;
    g.fullscreen = fullscreen;
    ++g.version;
    return true;
}

bool DisplaySettings::fullScreen() { return g.fullscreen; }
int DisplaySettings::resolutionVersion() { return g.version; }
int DisplaySettings::targetFrameRate() { return g.targetFrameRate; }
void DisplaySettings::setTargetFrameRate(int fps) { g.targetFrameRate = fps <= 0 ? -1 : std::min(fps, 1000); }
int DisplaySettings::vSyncCount() { return g.vSync; }
void DisplaySettings::setVSyncCount(int count) { g.vSync = std::clamp(count, 0, 4); }

double DisplaySettings::SecondsToWait(double frameSeconds) {
    // At 50 fps a frame of 0.005 s gives 0.02 - 0.005 = 0.015 s, and one of 0.03 s gives 0. The
    // negated comparison also sends NaN to 0.
    if (g.vSync != 0 || g.targetFrameRate <= 0 || !(frameSeconds >= 0.0)) return 0.0;
    return std::max(0.0, 1.0 / g.targetFrameRate - frameSeconds);
}

void DisplaySettings::reset() {
    g = State{};
    Screen::reset();
}

}  // namespace engine
