#pragma once
// Stand-in of the social SDK: initialisation with a completion (on the SDK thread) and a
// hide-game callback (on the main thread, from the engine's app hidden/shown event), app
// activation and app events, which go to the analytics file as sdk "social".

#include <functional>
#include <map>
#include <string>

namespace engine::sdk {

class SocialAnalytics {
public:
    static bool IsInitialized();
    // `enabled` false (a build without the social SDK): the completion runs uninitialised.
    static void Init(bool enabled, std::function<void()> onInitComplete,
                     std::function<void(bool isGameShown)> onHideGame);
    static void ActivateApp();
    static void LogAppEvent(const std::string& name, const std::map<std::string, std::string>& parameters);
    static void Reset();
};

}  // namespace engine::sdk
