#pragma once
// Stand-in of the app-analytics and push-messaging SDK. The dependency check completes on the
// SDK thread; events go to the analytics file (AnalyticsLog) as sdk "app". Messaging hands out
// a token made on this machine once registration on start is enabled and the SDK is up.

#include "engine/sdk/SdkEvent.h"

#include <cstdint>
#include <functional>
#include <string>

namespace engine::sdk {

enum class DependencyStatus { Available = 0, UnavailableDisabled = 1, UnavailableOther = 2 };
const char* ToString(DependencyStatus status);

struct PushMessage {
    std::string from;
    std::string body;
};

class AppAnalytics {
public:
    static constexpr const char* EventLevelStart = "level_start";
    static constexpr const char* EventLevelEnd = "level_end";
    static constexpr const char* ParameterValue = "value";

    // Whether this build has analytics configured (settings); a check on a build without it
    // reports UnavailableDisabled.
    static void SetConfigured(bool configured);
    // `done` runs on the SDK thread with the outcome.
    static void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done);
    static void LogEvent(const std::string& name, const std::string& parameter, const std::string& value);
    static void LogEvent(const std::string& name, const std::string& parameter, int64_t value);

    static void SetTokenRegistrationOnInitEnabled(bool enabled);
    static SdkEvent<std::string>& TokenReceived();
    static SdkEvent<PushMessage>& MessageReceived();

    static void Reset();
};

}  // namespace engine::sdk
