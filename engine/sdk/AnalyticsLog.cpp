/*
 * Appends analytics events as JSON lines to one file. Append numbers and formats the line on the
 * calling thread, then posts the write to the SDK thread; Flush waits for that queue. Open closes
 * the previous file, has Problem check the existing one and moves it aside if it is unusable. The
 * file handle and the counter sit in one state under a lock.
 */
#include "engine/sdk/AnalyticsLog.h"

#include "engine/core/Log.h"
#include "engine/sdk/SdkThread.h"

#include <fmt/format.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <mutex>

namespace engine::sdk {

namespace {

struct State {
    std::mutex lock;
    std::filesystem::path path;
    std::FILE* file = nullptr;  // written on the SDK thread only, under the lock
    uint64_t seq = 0;
    bool warnedClosed = false;
};
State& state() {
    // Never deleted, so writes still queued at exit find it intact.
    static State* s = new State();
    return *s;
}

// Why the file cannot be kept as it is, or nullopt when every line is a JSON object.
std::optional<std::string> Problem(const std::filesystem::path& path) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    // An error other than a missing file also lands here; Open then goes on to fopen, whose
    // failure is reported.
    if (ec) return std::nullopt;  // no file yet
    // Checked before parsing, so opening does not read through a huge file; exactly 16777216 bytes
    // still passes.
    if (size > AnalyticsLog::kMaxFileBytes)
        return fmt::format("it is {} bytes, more than {}", size, AnalyticsLog::kMaxFileBytes);
    std::ifstream in(path, std::ios::binary);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // With exceptions off, bad text gives a discarded value. An empty line counts as bad too.
        const auto j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_discarded() || !j.is_object()) return fmt::format("line {} is not a JSON object", number);
    }
    if (in.bad()) return std::string("it cannot be read");
    return std::nullopt;
}

}  // namespace

std::optional<std::string> AnalyticsLog::Open(const std::filesystem::path& folder) {
    Close();
    if (folder.empty()) return std::string("no data folder");
    const std::filesystem::path path = folder / kFileName;
    if (auto why = Problem(path)) {
        const auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                               std::chrono::system_clock::now().time_since_epoch())
                               .count();
        std::filesystem::path aside = path;
        aside += fmt::format(".corrupt-{}", stamp);
        std::error_code ec;
        std::filesystem::rename(path, aside, ec);
        if (ec)
            return fmt::format("{} is unusable ({}) and cannot be moved aside: {}", path.string(), *why,
                               ec.message());
        Log::Warning(fmt::format("analytics: {} was unusable ({}); moved aside as {}, a new file is started",
                                 path.string(), *why, aside.filename().string()));
    }
    std::FILE* f = std::fopen(path.c_str(), "ab");
    if (!f) return fmt::format("{} cannot be opened for appending", path.string());
    std::lock_guard lock(state().lock);
    state().file = f;
    state().path = path;
    state().warnedClosed = false;
    return std::nullopt;
}

void AnalyticsLog::Close() {
    // Must come before the lock: the queued writes take the same lock, so waiting while holding it
    // would never end.
    Flush();
    std::lock_guard lock(state().lock);
    if (state().file) std::fclose(state().file);
    state().file = nullptr;
}

bool AnalyticsLog::IsOpen() {
    std::lock_guard lock(state().lock);
    return state().file != nullptr;
}

void AnalyticsLog::Append(std::string_view sdk, std::string_view event, nlohmann::json params) {
    nlohmann::json line;
    {
        std::lock_guard lock(state().lock);
        if (!state().file) {
            if (!state().warnedClosed)
                Log::Warning("analytics: no analytics file is open; events are dropped");
            state().warnedClosed = true;
            return;
        }
        // Starts at 1 and is not reset by Open, so the numbers run on across files within one
        // process.
        line["seq"] = ++state().seq;
    }
    line["time"] = SdkThread::Clock();
    line["sdk"] = sdk;
    line["event"] = event;
    line["params"] = std::move(params);
    // Invalid UTF-8 is replaced instead of making dump throw.
    std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    text += '\n';
    SdkThread::Post(0, [text = std::move(text)] {
        std::lock_guard lock(state().lock);
        // Checked again, as the file may have been closed since the line was accepted.
        if (!state().file) return;
        std::fwrite(text.data(), 1, text.size(), state().file);
        std::fflush(state().file);
    });
}

void AnalyticsLog::Flush() { SdkThread::WaitIdle(); }

std::filesystem::path AnalyticsLog::FilePath() {
    std::lock_guard lock(state().lock);
    return state().path;
}

}  // namespace engine::sdk
