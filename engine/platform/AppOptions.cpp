/*
 * Turns command-line words into AppOptions or one error message, and writes the usage text.
 * ParseArgs goes left to right: it splits off a value, picks the flag's branch and hands the value
 * to a small parser that throws Failure. The first Failure ends the parse and becomes
 * ParsedArgs::error, so the options may be half filled when ok() is false. App flags are looked up
 * only after the engine's own, and AppFlagProblem refuses names that clash.
 */
#include "engine/platform/AppOptions.h"

#include "engine/core/JsonGuard.h"
#include "engine/core/Resources.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <set>

namespace engine {

namespace {

constexpr int kMaxWindowSide = 16384;

// Names an app may not take. Keep this in step with the branches in ParseArgs: a name left out
// here could be added by an app, yet the engine's branch would still catch it. -h needs no entry,
// as it fails the two-dash test.
const char* const kEngineFlags[] = {
    "--help",  "--headless", "--scene",      "--data-dir",         "--frames", "--dt",       "--seed",
    "--input", "--dump",     "--screenshot", "--screenshot-frame", "--window", "--safe-area"};

struct Failure {
    std::string message;
};

// The whole string must be the number. from_chars stops at the first character it can't use, so
// "12x" leaves end short and gives nullopt. Leading spaces, a leading + and values out of T's
// range are refused as well.
template <class T>
std::optional<T> ParseNumber(const std::string& s) {
    T value{};
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}

// Parses as int64_t even when max is smaller, so that the range is checked before the caller
// narrows: --seed 4294967296 parses, then fails against 4294967295 instead of wrapping to 0.
int64_t Count(const std::string& flag, const std::string& value, int64_t max) {
    auto n = ParseNumber<int64_t>(value);
    if (!n) throw Failure{fmt::format("{}: {} is not a whole number", flag, QuoteExcerpt(value))};
    if (*n < 0) throw Failure{fmt::format("{}: must not be negative, not {}", flag, *n)};
    if (*n > max) throw Failure{fmt::format("{}: must be at most {}, not {}", flag, max, *n)};
    return *n;
}

// 540x960 splits at index 3 into 540 and 960. A second x stays in the height part, which then
// fails to parse, so 540x960x2 is refused.
std::pair<int, int> WindowSize(const std::string& flag, const std::string& value) {
    auto x = value.find('x');
    std::optional<int> w, h;
    if (x != std::string::npos) {
        w = ParseNumber<int>(value.substr(0, x));
        h = ParseNumber<int>(value.substr(x + 1));
    }
    if (!w || !h)
        throw Failure{fmt::format("{}: {} is not WIDTHxHEIGHT (like 540x960)", flag, QuoteExcerpt(value))};
    if (*w < 1 || *h < 1 || *w > kMaxWindowSide || *h > kMaxWindowSide)
        throw Failure{
            fmt::format("{}: each side must be 1..{}, not {}", flag, kMaxWindowSide, QuoteExcerpt(value))};
    return {*w, *h};
}

std::array<float, 4> Insets(const std::string& flag, const std::string& value) {
    std::array<float, 4> v{};
    size_t start = 0;
    for (size_t i = 0; i < v.size(); ++i) {
        const size_t end = value.find(',', start);
        const bool last = i + 1 == v.size();
        // A comma must follow each of the first three parts and not the fourth, so too few and too
        // many values both fail here. In 88,34,0,0 the first comma is at 2, which gives the part
        // 88 and the next start 3.
        if (last != (end == std::string::npos))
            throw Failure{fmt::format("{}: {} is not TOP,BOTTOM,LEFT,RIGHT (like 88,34,0,0)", flag,
                                      QuoteExcerpt(value))};
        const std::string part = value.substr(start, last ? std::string::npos : end - start);
        auto n = ParseNumber<float>(part);
        // from_chars accepts inf and nan for a float, hence the finiteness test.
        if (!n || !std::isfinite(*n) || *n < 0.0f || *n > static_cast<float>(kMaxWindowSide))
            throw Failure{
                fmt::format("{}: {} is not a pixel count 0..{}", flag, QuoteExcerpt(part), kMaxWindowSide)};
        v[i] = *n;
        start = end + 1;
    }
    return v;
}

}  // namespace

std::optional<int64_t> AppOptions::frameLimit() const {
    // Tests whether --frames was given, not its value: --frames 0 is a limit of 0, not a missing
    // limit.
    if (frames) return frames;
    if (headless) return kDefaultHeadlessFrames;
    return std::nullopt;
}

std::optional<std::string> AppOptions::value(const std::string& flag) const {
    auto it = appFlags.find(flag);
    if (it == appFlags.end()) return std::nullopt;
    return it->second;
}

std::optional<std::string> AppFlagProblem(const AppFlag& flag, const std::vector<AppFlag>& taken) {
    const std::string& n = flag.name;
    // The size test comes first so that n[2] exists when it is read. rfind with position 0 matches
    // only at the start.
    bool wellFormed = n.size() > 2 && n.rfind("--", 0) == 0 && n[2] != '-';
    for (size_t i = 2; i < n.size() && wellFormed; ++i)
        wellFormed = (n[i] >= 'a' && n[i] <= 'z') || (n[i] >= '0' && n[i] <= '9') || n[i] == '-';
    if (!wellFormed)
        return fmt::format("{} is not a flag name (two dashes, then lower-case letters, digits and dashes)",
                           QuoteExcerpt(n));
    for (const char* own : kEngineFlags)
        if (n == own) return n + " is one of the engine's flags";
    for (const AppFlag& other : taken)
        if (n == other.name) return n + " is added twice";
    if (flag.help.empty()) return n + " has no help line";
    return std::nullopt;
}

ParsedArgs ParseArgs(int argc, const char* const* argv, const std::vector<AppFlag>& appFlags) {
    std::vector<std::string> args;
    // A null entry becomes an empty string, which the other overload refuses.
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i] ? argv[i] : "");
    return ParseArgs(args, appFlags);
}

ParsedArgs ParseArgs(const std::vector<std::string>& args, const std::vector<AppFlag>& appFlags) {
    ParsedArgs result;
    AppOptions& o = result.options;
    std::set<std::string> seen;
    try {
        for (size_t i = 0; i < args.size(); ++i) {
            std::string flag = args[i];
            std::optional<std::string> inlineValue;
            // Splits at the first =, so --input=a=b has the value a=b.
            if (auto eq = flag.find('='); flag.rfind("--", 0) == 0 && eq != std::string::npos) {
                inlineValue = flag.substr(eq + 1);
                flag.resize(eq);
            }
            if (flag.rfind("--", 0) != 0 && flag != "-h")
                throw Failure{fmt::format("unexpected argument {}", QuoteExcerpt(flag))};
            // Checked after the split, so --seed=1 --seed 2 counts as the same flag twice.
            if (!seen.insert(flag).second) throw Failure{fmt::format("{}: given twice", flag)};

            auto value = [&]() -> std::string {
                if (inlineValue) {
                    if (inlineValue->empty()) throw Failure{fmt::format("{}: the value is empty", flag)};
                    return *inlineValue;
                }
                // A following word that starts with two dashes is the next flag, so --dump
                // --headless lacks a value; --dump=--x can pass such a text. One dash is let
                // through: --frames -5 reaches Count, which says it is negative.
                if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0)
                    throw Failure{fmt::format("{}: missing value", flag)};
                if (args[i + 1].empty()) throw Failure{fmt::format("{}: the value is empty", flag)};
                // Steps the loop past the value so that it isn't read as a flag. A branch must
                // therefore call value() just once.
                return args[++i];
            };
            auto noValue = [&] {
                if (inlineValue) throw Failure{fmt::format("{}: takes no value", flag)};
            };

            if (flag == "--help" || flag == "-h") {
                noValue();
                o.help = true;
            } else if (flag == "--headless") {
                noValue();
                o.headless = true;
            } else if (flag == "--scene") {
                o.scene = value();
                if (auto why = Resources::ValidateName(o.scene))
                    throw Failure{
                        fmt::format("--scene: {} is not a scene name: {}", QuoteExcerpt(o.scene), *why)};
            } else if (flag == "--data-dir") {
                o.dataDir = value();
            } else if (flag == "--frames") {
                o.frames = Count(flag, value(), std::numeric_limits<int64_t>::max());
            } else if (flag == "--dt") {
                std::string v = value();
                auto dt = ParseNumber<double>(v);
                if (!dt || !std::isfinite(*dt)) throw Failure{fmt::format("--dt: \"{}\" is not a number", v)};
                if (*dt <= 0.0 || *dt > 1.0)
                    throw Failure{fmt::format("--dt: must be more than 0 and at most 1 second, not {}", v)};
                o.dt = *dt;
            } else if (flag == "--seed") {
                o.seed = static_cast<uint32_t>(Count(flag, value(), std::numeric_limits<uint32_t>::max()));
            } else if (flag == "--input") {
                o.inputScript = value();
            } else if (flag == "--dump") {
                o.dumpFile = value();
            } else if (flag == "--screenshot") {
                o.screenshotFile = value();
            } else if (flag == "--screenshot-frame") {
                o.screenshotFrame = Count(flag, value(), std::numeric_limits<int64_t>::max());
            } else if (flag == "--window") {
                o.window = WindowSize(flag, value());
            } else if (flag == "--safe-area") {
                o.safeArea = Insets(flag, value());
            } else {
                auto app = std::find_if(appFlags.begin(), appFlags.end(),
                                        [&](const AppFlag& f) { return f.name == flag; });
                if (app == appFlags.end())
                    throw Failure{
                        fmt::format("{}: unknown flag", flag.size() > 64 ? QuoteExcerpt(flag, 64) : flag)};
                std::string given;
                if (app->valueName.empty()) {
                    noValue();
                } else {
                    given = value();
                    // The check is optional, and calling an empty std::function would throw.
                    if (app->check)
                        if (auto why = app->check(given)) throw Failure{flag + ": " + *why};
                }
                // A switch is stored with an empty value, so has() finds it and value() returns an
                // empty string rather than nullopt.
                o.appFlags[flag] = given;
            }
        }
        // Checked after the loop because the two flags may come in either order.
        if (o.screenshotFrame && o.screenshotFile.empty())
            throw Failure{"--screenshot-frame: needs --screenshot FILE"};
    } catch (const Failure& f) {
        result.error = f.message;
    }
    return result;
}

std::string UsageText(const std::string& program, const std::vector<AppFlag>& appFlags) {
    std::string own;
    for (const AppFlag& f : appFlags) {
        std::string help = f.help;  // further lines line up under the first
        // Help text starts at column 27: two spaces and a name padded to 25. After a newline at
        // `at`, the padding fills at + 1 to at + 27, so the search resumes at at + 28, the next
        // line's first character.
        for (size_t at = help.find('\n'); at != std::string::npos; at = help.find('\n', at + 28))
            help.insert(at + 1, 27, ' ');
        own += fmt::format("  {:<25}{}\n", f.valueName.empty() ? f.name : f.name + " " + f.valueName, help);
    }
    return fmt::format(
        "usage: {} [options]\n"
        "  --headless               no window, no audio device, fixed frame time\n"
        "  --scene NAME             start in that scene (default: the start scene)\n"
        "  --data-dir DIR           persistent data folder (default: the user's preference "
        "folder)\n"
        "  --frames N               stop after N frames (headless default: {})\n"
        "  --dt S                   frame time in headless mode, 0 < S <= 1 (default: 1/60)\n"
        "  --seed N                 seed of the game's random numbers (headless default: {})\n"
        "  --input FILE             play a JSON input script (docs/input-scripts.md)\n"
        "  --dump FILE              at exit, write the whole scene state as JSON\n"
        "  --screenshot FILE        write a PNG of one frame\n"
        "  --screenshot-frame N     the frame to take (default: the last)\n"
        "  --window WxH             window (and headless screen) size in pixels (default: "
        "540x960)\n"
        "  --safe-area T,B,L,R      simulate a notch: pixels cut off the top, bottom, left, right\n"
        "{}"
        "  --help                   this text\n"
        "exit codes: 0 done, 1 failure, 2 bad arguments, 3 bad content\n",
        program, AppOptions::kDefaultHeadlessFrames, AppOptions::kDefaultHeadlessSeed, own);
}

}  // namespace engine
