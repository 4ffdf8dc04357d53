#pragma once
// The command line of `sniper`, checked whole before anything runs: a bad flag, a missing value,
// a value that is not a number or out of range is a usage error (exit code 2) naming the flag.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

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
    bool autoplay = false;
    std::string configUrl;
    // --ads: the ad stand-ins' behaviour, "fill=0.5,latency=0.3,fail=0.1" (checked here).
    std::string ads;
    std::optional<std::pair<int, int>> window;  // width, height
    // --safe-area: pixels cut off the screen's top, bottom, left and right (a simulated notch).
    std::optional<std::array<float, 4>> safeArea;
    bool help = false;

    // Frames to run: --frames, else 600 headless, else no limit (nullopt).
    std::optional<int64_t> frameLimit() const;
};

struct ParsedArgs {
    AppOptions options;
    std::string error;  // empty when the arguments are good
    bool ok() const { return error.empty(); }
};

// argv[0] is the program name and is skipped.
ParsedArgs ParseArgs(int argc, const char* const* argv);
ParsedArgs ParseArgs(const std::vector<std::string>& args);  // without the program name
std::string UsageText();

}  // namespace engine
