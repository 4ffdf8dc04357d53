/*
 * Starts the attribution SDK when the settings switch it on, and forwards four callback texts to
 * its log under their own names.
 */
#include "game/services/AppsFlyerService.h"

#include "engine/sdk/Attribution.h"
#include "game/services/ServiceSettings.h"

using engine::sdk::Attribution;

AppsFlyerService& AppsFlyerService::Instance() {
    static AppsFlyerService instance;
    return instance;
}

void AppsFlyerService::InitAppsFlyer() {
    if (!initAppsFlyer) return;
    // Cleared before the switch is read, so a run with attribution off does not look again.
    // InitSDK must come before StartSDK, as it supplies the developer key.
    initAppsFlyer = false;
    const ServiceSettings& settings = ServiceSettings::Current();
    if (!settings.attributionOn) return;  // ServiceSettings has said why
    Attribution::InitSDK(settings.attributionDevKey, "");
    Attribution::StartSDK();
}

void AppsFlyerService::onConversionDataSuccess(const std::string& d) {
    Attribution::AFLog("onConversionDataSuccess", d);
}
void AppsFlyerService::onConversionDataFail(const std::string& e) {
    Attribution::AFLog("onConversionDataFail", e);
}
void AppsFlyerService::onAppOpenAttribution(const std::string& d) {
    Attribution::AFLog("onAppOpenAttribution", d);
}
void AppsFlyerService::onAppOpenAttributionFailure(const std::string& e) {
    Attribution::AFLog("onAppOpenAttributionFailure", e);
}
