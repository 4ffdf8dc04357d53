/*
 * Holds back analytics events and a locally made push token until a dependency check has passed.
 * The check runs as a task on the SDK thread, turns the configured flag into a status and sets the
 * up flag, which LogEvent and HandOutToken both read. Events logged while that flag is false are
 * dropped, not queued.
 */
#include "engine/sdk/AppAnalytics.h"

#include "engine/sdk/AdSimulation.h"
#include "engine/sdk/AnalyticsLog.h"
#include "engine/sdk/SdkThread.h"

#include <fmt/format.h>

#include <atomic>

namespace engine::sdk {

namespace {
std::atomic<bool> configured{true};
std::atomic<bool> tokenOnInit{false};
std::atomic<bool> up{false};

// Posted by the registration switch and called at the end of the check: whichever comes second
// finds both flags set and raises the token, so their order is free.
void HandOutToken() {
    if (!tokenOnInit || !up) return;
    // The factor is the largest 32-bit value, so a draw of 0.5 gives "local-7fffffff".
    const std::string token =
        fmt::format("local-{:08x}", static_cast<uint32_t>(AdSimulation::Draw() * 4294967295.0));
    AppAnalytics::TokenReceived().Raise(token);
}
}  // namespace

const char* ToString(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available: return "Available";
        case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
        case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    return "UnavailableOther";
}

void AppAnalytics::SetConfigured(bool c) { configured = c; }

void AppAnalytics::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
    // The configured flag is read when the task runs, so a change made before then still counts.
    SdkThread::Post(0, [done = std::move(done)] {
        const DependencyStatus status =
            configured ? DependencyStatus::Available : DependencyStatus::UnavailableDisabled;
        up = status == DependencyStatus::Available;
        // Runs before the token goes out, so a handler attached inside the callback receives it.
        if (done) done(status);
        HandOutToken();
    });
}

void AppAnalytics::LogEvent(const std::string& name, const std::string& parameter, const std::string& value) {
    if (!up) return;
    AnalyticsLog::Append("app", name, nlohmann::json{{parameter, value}});
}

void AppAnalytics::LogEvent(const std::string& name, const std::string& parameter, int64_t value) {
    if (!up) return;
    AnalyticsLog::Append("app", name, nlohmann::json{{parameter, value}});
}

void AppAnalytics::SetTokenRegistrationOnInitEnabled(bool enabled) {
    tokenOnInit = enabled;
    if (enabled) SdkThread::Post(0, HandOutToken);
}

// Never destroyed, like the worker's state: a task still running on the worker at exit may
// raise them after static destructors have run.
SdkEvent<std::string>& AppAnalytics::TokenReceived() {
    static auto* e = new SdkEvent<std::string>();
    return *e;
}
SdkEvent<PushMessage>& AppAnalytics::MessageReceived() {
    static auto* e = new SdkEvent<PushMessage>();
    return *e;
}

void AppAnalytics::Reset() {
    configured = true;
    tokenOnInit = false;
    up = false;
    TokenReceived().Clear();
    MessageReceived().Clear();
}

}  // namespace engine::sdk
