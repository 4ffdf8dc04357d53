/*
 * Brings the services up once per run. Awake connects the remote configuration with the ad cool
 * time and may lower the resolution; Start then initialises the services in order, leaves the ads
 * to StartAds and sets isInitialized last. The two consent variables decide whether StartAds
 * begins the networks at once or from the consent screen's callback.
 */
#include "game/services/ServiceManager.h"

#include "engine/platform/services/DisplaySettings.h"
#include "game/common/InUpdateEventExecutor.h"
#include "game/data/LocalisationSystem.h"
#include "game/data/RemoteConfig.h"
#include "game/services/AppsFlyerService.h"
#include "game/services/ConsentScreen.h"
#include "game/services/DebugAdKeys.h"
#include "game/services/DebugTestService.h"

#include <cmath>

using namespace engine;

namespace {
bool canAskConsent = true;
bool consentPending = false;
}  // namespace

void ServiceManager::SetCanAskConsent(bool can) { canAskConsent = can; }

void ServiceManager::Awake() {
    if (isInitialized) return;
    // isInitialized is set only at the end of Start, so several managers could awake before that;
    // this flag keeps the request single. ResetForTests does not clear it.
    static bool configRequested = false;
    if (!configRequested) {
        configRequested = true;
        AdTypeService::SetCoolTimeSource([] { return RemoteConfig::Instance().CoolTime(); });
        RemoteConfig::Instance().SetResetAdCoolTime([] { AdTypeService::Instance().ResetAdCoolTime(); });
        RemoteConfig::Instance().InitConfig(isTest);
    }
    const int width = Screen::width(), height = Screen::height();
    if (fixResolution && resolutionWidth > 0 && width > resolutionWidth) {
        deviceHeight = static_cast<float>(height);
        // For example, 1080 x 2400 with a width of 720 gives a scale of 1.5 and a height of 1600;
        // a fraction is cut off.
        const double scale = static_cast<double>(width) / resolutionWidth;
        DisplaySettings::SetResolution(resolutionWidth, static_cast<int>(std::trunc(height / scale)), true);
    }
    DisplaySettings::setVSyncCount(0);
    if (fixFrame) DisplaySettings::setTargetFrameRate(targetFrameRate);
}

void ServiceManager::Start() {
    if (isInitialized) return;
    LocalisationSystem::setLanguage("English");
    OmbreloService::Instance().InitOmbrelo();
    InUpdateEventExecutor::Initialize();
    AppsFlyerService::Instance().InitAppsFlyer();
    FacebookService::Instance().InitFacebook();
    FirebaseService::Instance().InitFirebase();
    StartAds();
    DebugTestService::Instance().SetTestMode(isTest);
    GameObject* keys = GameObject::Create("DebugAdKeys");
    // The object has to outlast the scene, because a later manager's Start returns early and would
    // not create it again.
    DontDestroyOnLoad(keys);
    keys->AddComponent<DebugAdKeys>();
    isInitialized = true;
}

void ServiceManager::StartAds() {
    if (std::optional<bool> stored = ConsentScreen::Stored()) {
        // Each branch sets the consent before InitAdType, so the networks start with the answer in
        // place.
        AdTypeService::Instance().SetConsent(*stored);
        AdTypeService::Instance().InitAdType();
        return;
    }
    if (!canAskConsent) {
        // Nobody to ask: the networks start without consent, and nothing is stored for the player.
        AdTypeService::Instance().SetConsent(false);
        AdTypeService::Instance().InitAdType();
        return;
    }
    // While the screen is open a further call leaves the start to its callback.
    if (consentPending) return;
    consentPending = true;
    ConsentScreen::Open([](bool personalised) {
        consentPending = false;
        AdTypeService::Instance().SetConsent(personalised);
        AdTypeService::Instance().InitAdType();
    });
}

void ServiceManager::ResetForTests() {
    isInitialized = false;
    deviceHeight = 0.0f;
    canAskConsent = true;
    consentPending = false;
}
