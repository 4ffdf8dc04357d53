#pragma once
// The app loop: reads the command line, prepares the platform, loads the first scene
// and runs frames until the frame limit, the user closing the window or World::quit().
//
// Exit codes: 0 done, 1 any other failure, 2 bad arguments, 3 bad content (ContentError; its
// message, one line, goes to stderr).

#include "engine/platform/AppOptions.h"
#include "engine/platform/PlatformBackend.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine {

class Application {
public:
    // The window backend, registered by the renderer. Without one, only --headless runs.
    using BackendFactory = std::function<std::unique_ptr<PlatformBackend>()>;
    static void setWindowBackendFactory(BackendFactory factory);
    // Writes a PNG of the frame just rendered; returns why it could not. Registered by the
    // renderer; without one, --screenshot is refused.
    using ScreenshotTaker = std::function<std::optional<std::string>(const std::string& file)>;
    static void setScreenshotTaker(ScreenshotTaker taker);

    // Modules that live for one run (audio, simulated screen insets): `start` runs once the
    // backend is up and before the first scene loads, `stop` (if any) at the end of the run,
    // before the backend shuts down, in the reverse order. A `start` that throws fails the run.
    struct RunHook {
        std::function<void(const AppOptions&)> start;
        std::function<void()> stop;
        // After each frame: its seconds of logic (the whole frame but rendering) and of
        // rendering (the render phase and the buffer swap).
        std::function<void(double logicSeconds, double renderSeconds)> frame;
    };
    // Returns an id for removeRunHook.
    static int addRunHook(RunHook hook);
    static void removeRunHook(int id);

    // Adds one of the app's own flags to the command line (before `main`); throws
    // std::invalid_argument when its name is malformed, the engine's or already added. The run
    // reads it from options().has(name) or options().value(name), or a run hook from its options.
    static void addFlag(AppFlag flag);

    // ParseArgs with the app's flags, then --help or run; usage errors print one line naming the
    // flag, then the usage. Messages start with the app's name (SetAppIdentity).
    static int main(int argc, const char* const* argv);
    // Expects the engine's (and the game's) types registered. Never throws.
    static int run(const AppOptions& options);
    // The options of the run in progress (the game reads its own flags from here).
    static const AppOptions& options();

    // Where the game's own input layer (desktop and gamepad bindings, the autoplay bot) hands
    // events during a run: the same feed the device and input scripts use. Null outside a run.
    static InputFeed* inputFeed();

    // The start scene named by assets/config/app.json {"startScene": "..."}; throws ContentError.
    static std::string StartScene();
};

}  // namespace engine
