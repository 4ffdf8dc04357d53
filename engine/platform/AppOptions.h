#pragma once
// The command line of an app, checked whole before anything runs: a bad flag, a missing value,
// a value that is not a number or out of range is a usage error (exit code 2) naming the flag.
// The engine's own flags are below; an app adds its own as `AppFlag`s (Application::addFlag).

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// A flag an app adds to the command line.
struct AppFlag {
    std::string name;       // "--config-url": two dashes, then lower-case letters, digits and dashes
    std::string valueName;  // "URL" for a flag with a value; empty for a switch
    std::string help;       // its line in the usage text (a further line after each '\n')
    // Why a value is refused (the usage error names the flag), or nothing. May be left empty.
    std::function<std::optional<std::string>(const std::string& value)> check;
};

struct AppOptions {
    static constexpr int64_t kDefaultHeadlessFrames = 600;
    static constexpr double kDefaultDt = 1.0 / 60.0;
    static constexpr uint32_t kDefaultHeadlessSeed = 1;  // so headless runs repeat

    bool headless = false;
    std::string scene;    // empty: the start scene of assets/config/app.json
    std::string dataDir;  // empty: SDL's preference path
    std::optional<int64_t> frames;
    double dt = kDefaultDt;
    std::optional<uint32_t> seed;
    std::string inputScript;
    std::string dumpFile;
    std::string screenshotFile;
    std::optional<int64_t> screenshotFrame;
    std::optional<std::pair<int, int>> window;  // width, height
    // --safe-area: pixels cut off the screen's top, bottom, left and right (a simulated notch).
    std::optional<std::array<float, 4>> safeArea;
    bool help = false;
    // The app's flags that were given: name to value (empty for a switch).
    std::map<std::string, std::string> appFlags;

    // Frames to run: --frames, else 600 headless, else no limit (nullopt).
    std::optional<int64_t> frameLimit() const;
    bool has(const std::string& flag) const { return appFlags.count(flag) > 0; }
    // The value an app flag was given, or nothing when it was not.
    std::optional<std::string> value(const std::string& flag) const;
};

struct ParsedArgs {
    AppOptions options;
    std::string error;  // empty when the arguments are good
    bool ok() const { return error.empty(); }
};

// argv[0] is the program name and is skipped. `appFlags` are accepted besides the engine's.
ParsedArgs ParseArgs(int argc, const char* const* argv, const std::vector<AppFlag>& appFlags = {});
ParsedArgs ParseArgs(const std::vector<std::string>& args,  // without the program name
                     const std::vector<AppFlag>& appFlags = {});
std::string UsageText(const std::string& program, const std::vector<AppFlag>& appFlags = {});
// Why `flag` cannot join the command line beside the engine's flags and `taken`, or nothing.
std::optional<std::string> AppFlagProblem(const AppFlag& flag, const std::vector<AppFlag>& taken);

}  // namespace engine
