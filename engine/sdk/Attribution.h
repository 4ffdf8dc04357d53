#pragma once
// Stand-in of the attribution SDK: initialise with the developer key, start once, and a log the
// SDK writes to. The key is kept and never written anywhere (the log only says whether one was
// given).

#include <string>

namespace engine::sdk {

class Attribution {
public:
    static void InitSDK(const std::string& devKey, const std::string& appId);
    static void StartSDK();
    static void AFLog(const std::string& methodName, const std::string& payload);
    static bool Started();
    static int StartCount();
    static void Reset();
};

}  // namespace engine::sdk
