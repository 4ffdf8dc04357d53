#pragma once
// Where the analytics stand-ins send their events: one JSON object per line appended to
// <data folder>/analytics.jsonl, written on the SDK thread. At open, a file with a line that is
// not a JSON object is moved aside as analytics.jsonl.corrupt-<time> (kept for a look) and a new
// one is started. Without an open folder events are dropped (logged once).
//
// Append may be called from any thread (time stamps come from the SDK clock); the rest from the
// main thread.

#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine::sdk {

class AnalyticsLog {
public:
    static constexpr const char* kFileName = "analytics.jsonl";
    static constexpr size_t kMaxFileBytes = 16u << 20;

    // Opens (or creates) the file in `folder`; returns why it cannot be used, or nullopt.
    static std::optional<std::string> Open(const std::filesystem::path& folder);
    // Writes what is queued and closes the file.
    static void Close();
    static bool IsOpen();
    // {"seq": n, "time": real seconds, "sdk": sdk, "event": event, "params": params}
    static void Append(std::string_view sdk, std::string_view event, nlohmann::json params);
    // Waits until every appended line is on disk.
    static void Flush();
    static std::filesystem::path FilePath();
};

}  // namespace engine::sdk
