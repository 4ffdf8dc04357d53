#pragma once
// How the ad stand-ins behave: the share of requests that get an ad (fill), how long a load
// takes (latency, seconds), the share of loads and shows that fail with an error (fail), the
// share of shown ads whose SDK never reports back (silent), the countdown of a full-screen ad
// before it can be closed (countdown, seconds) and, when set, how long after the countdown an
// unattended ad closes itself (autoclose, seconds). Set from settings or the `--ads` flag,
// e.g. "fill=0.5,latency=0.3,fail=0.1".

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine::sdk {

struct AdSimulation {
    double fill = 1.0;
    double latency = 0.5;
    double fail = 0.0;
    double silent = 0.0;
    double countdown = 5.0;
    std::optional<double> autoclose;

    // "key=value,key=value"; every key at most once. nullopt with `error` naming the bad part.
    static std::optional<AdSimulation> Parse(std::string_view text, std::string& error);
    // The same, changing only the keys given in `text` from `base`.
    static std::optional<AdSimulation> Parse(std::string_view text, std::string& error, AdSimulation base) {
        AdSimulation s = base;
        if (text.empty()) {
            error = "the ad settings are empty (expected key=value pairs like fill=0.5,latency=0.3)";
            return std::nullopt;
        }
        std::string seen;
        size_t start = 0;
        while (start <= text.size()) {
            const size_t end = std::min(text.find(',', start), text.size());
            const std::string_view part = text.substr(start, end - start);
            const size_t eq = part.find('=');
            if (eq == std::string_view::npos) {
                error = fmt::format("\"{}\" is not key=value", part);
                return std::nullopt;
            }
            const std::string key(part.substr(0, eq));
            const std::string_view raw = part.substr(eq + 1);
            double v = 0.0;
            auto [p, ec] = std::from_chars(raw.data(), raw.data() + raw.size(), v);
            if (raw.empty() || ec != std::errc() || p != raw.data() + raw.size() || !std::isfinite(v)) {
                error = fmt::format("{}: \"{}\" is not a number", key, raw);
                return std::nullopt;
            }
            if (seen.find("," + key + ",") != std::string::npos) {
                error = fmt::format("{}: given twice", key);
                return std::nullopt;
            }
            seen += "," + key + ",";
            const bool share = key == "fill" || key == "fail" || key == "silent";
            const bool seconds = key == "latency" || key == "countdown" || key == "autoclose";
            if (!share && !seconds) {
                error = fmt::format("\"{}\" is not one of fill, latency, fail, silent, countdown, autoclose",
                                    key);
                return std::nullopt;
            }
            if (share && (v < 0.0 || v > 1.0)) {
                error = fmt::format("{}: must be a share from 0 to 1, not {}", key, raw);
                return std::nullopt;
            }
            if (seconds && (v < 0.0 || v > 600.0)) {
                error = fmt::format("{}: must be 0 to 600 seconds, not {}", key, raw);
                return std::nullopt;
            }
            if (key == "fill")
                s.fill = v;
            else if (key == "fail")
                s.fail = v;
            else if (key == "silent")
                s.silent = v;
            else if (key == "latency")
                s.latency = v;
            else if (key == "countdown")
                s.countdown = v;
            else
                s.autoclose = v;
            start = end + 1;
        }
        return s;
    }

    // The behaviour in force (any thread).
    static AdSimulation Current();
    static void SetCurrent(const AdSimulation& s);
    // Seeds the stand-ins' draws (fill, fail, silent), so a seeded run repeats.
    static void Seed(uint32_t seed);
    // A draw in [0, 1) from the seeded generator (any thread).
    static double Draw();
};

inline std::optional<AdSimulation> AdSimulation::Parse(std::string_view text, std::string& error) {
    return Parse(text, error, AdSimulation{});
}

}  // namespace engine::sdk
