#pragma once
// Screen resolution and frame rate settings. The native size is read once (the desktop mode
// when SDL video runs, else the screen size at that moment) so it survives SetResolution;
// SetResolution records the rendering resolution and makes Screen report it. The window or
// off-screen target follows the recorded size; frame pacing reads targetFrameRate/vSyncCount.

namespace engine {

class DisplaySettings {
public:
    static int nativeWidth();
    static int nativeHeight();
    // Set by the platform backend when it knows better (a phone's panel).
    static void setNativeSize(int width, int height);

    // False (nothing changed) for a size below 1 or above 16384.
    static bool SetResolution(int width, int height, bool fullscreen);
    static bool fullScreen();
    // Bumped by every accepted SetResolution, so the renderer can see a change.
    static int resolutionVersion();

    // -1 means the platform's default.
    static int targetFrameRate();
    static void setTargetFrameRate(int fps);
    static int vSyncCount();
    static void setVSyncCount(int count);  // clamped to [0, 4]
    // How long a window loop should sleep after a frame that took `frameSeconds` to hold the
    // target frame rate: only when vsync is off and a rate is set; 0 otherwise or when late.
    static double SecondsToWait(double frameSeconds);

    static void reset();
};

}  // namespace engine
