#pragma once
// Attribution: started once per run with the configured developer key (never logged). The
// conversion-data callbacks only write to the SDK's log; nothing registers them.

#include <string>

class AppsFlyerService {
public:
    static AppsFlyerService& Instance();
    bool initAppsFlyer = true;
    void InitAppsFlyer();

    void onConversionDataSuccess(const std::string& conversionData);
    void onConversionDataFail(const std::string& error);
    void onAppOpenAttribution(const std::string& attributionData);
    void onAppOpenAttributionFailure(const std::string& error);

    void ResetForTests() { initAppsFlyer = true; }
};
