/*
 * Holds one interstitial, one rewarded ad and one banner view for the first network, and replaces
 * or reuses them on request. InitAdMob copies the unit ids, passes the consent on and starts the
 * SDK, whose completion callback makes the first two loads. The banner follows its own path: it is
 * created by the first ShowBanner that finds the network on, then only hidden and shown again.
 */
#include "game/services/AdMobService.h"

#include "engine/core/Log.h"
#include "game/common/InUpdateEventExecutor.h"
#include "game/services/AdTypeService.h"
#include "game/services/ServiceSettings.h"

AdMobService& AdMobService::Instance() {
    static AdMobService instance;
    return instance;
}

engine::sdk::AdRequest AdMobService::CreateAdRequest() {
    engine::sdk::AdRequest r;
    r.testDevices = {"SIMULATOR"};
    r.keywords = {"game"};
    r.tagForChildDirectedTreatment = false;
    r.extras["color_bg"] = "9B30FF";
    return r;
}

// The flag drops before the network switch is checked, so a run with the network off also counts
// as initialised and later calls return at once.
void AdMobService::InitAdMob() {
    if (!initAdMob) return;
    initAdMob = false;
    const ServiceSettings& settings = ServiceSettings::Current();
    interstitialUnitId = settings.interstitialUnitId;
    rewardedUnitId = settings.rewardedUnitId;
    bannerUnitId = settings.bannerUnitId;
    if (!settings.firstNetworkOn) return;  // ServiceSettings has said why

    // Only the player's own answer goes to the network and its mediation adapter.
    const bool consent = AdTypeService::Instance().ConsentGiven();
    // Consent is set ahead of Initialize because the first ad requests are made from its
    // completion callback.
    engine::sdk::DisplayAds::SetMediationConsent(consent);
    engine::sdk::DisplayAds::SetConsent(consent);
    engine::sdk::DisplayAds::SetAppPauseOnBackground(false);
    engine::sdk::DisplayAds::SetRequestConfiguration({engine::sdk::ChildDirectedTag::Unspecified});
    engine::sdk::DisplayAds::Initialize([] {
        // The two loads replace shared members, so they are moved to the main thread.
        engine::sdk::DisplayAds::ExecuteOnMainThread([] {
            AdMobService::Instance().RequestInterstitial();
            AdMobService::Instance().CreateAndLoadRewardedAd();
        });
    });
}

void AdMobService::RequestInterstitial() {
    // The previous ad is destroyed before its pointer is overwritten. The new object reports not
    // ready until its load finishes.
    if (interstitialLoaded) interstitialLoaded->Destroy();
    interstitialLoaded = std::make_shared<engine::sdk::InterstitialAd>(interstitialUnitId);
    interstitialLoaded->OnAdLoaded += [] {};
    interstitialLoaded->OnAdFailedToLoad += [](engine::sdk::AdError) {};
    interstitialLoaded->LoadAd(CreateAdRequest());
}

void AdMobService::CreateAndLoadRewardedAd() {
    rewardedLoaded = std::make_shared<engine::sdk::RewardedAd>(rewardedUnitId);
    rewardedLoaded->OnAdLoaded += [] {};
    rewardedLoaded->OnAdFailedToLoad += [](engine::sdk::AdError) {};
    rewardedLoaded->LoadAd(CreateAdRequest());
}

void AdMobService::ShowBanner() {
    // The first call only starts the load and returns; the guard follows when the ad has loaded.
    // Later calls find the view, show it and raise the guard directly.
    if (!bannerViewLoaded) {
        if (!ServiceSettings::Current().firstNetworkOn) return;
        bannerViewLoaded = std::make_shared<engine::sdk::BannerView>(ServiceSettings::Current().bannerUnitId,
                                                                     engine::sdk::AdSize::SmartBanner,
                                                                     engine::sdk::AdPosition::Bottom);
        // Raised on the SDK thread: the guard is game state, so it waits for the main thread.
        bannerViewLoaded->OnAdLoaded += [] {
            InUpdateEventExecutor::ExecuteInUpdate([] { AdTypeService::Instance().ShowBannerGuard(); });
        };
        engine::sdk::AdRequest request;
        request.extras["color_bg"] = "FFFFFF";
        bannerViewLoaded->LoadAd(request);
        return;
    }
    bannerViewLoaded->Show();
    AdTypeService::Instance().ShowBannerGuard();
}

void AdMobService::HideBanner() {
    // The view is kept, so the next ShowBanner needs no new load.
    if (bannerViewLoaded) bannerViewLoaded->Hide();
}

// The height is zero until a banner view exists, which lets callers add it without a check.
float AdMobService::GetBannerHeight() const {
    return bannerViewLoaded ? bannerViewLoaded->GetHeightInPixels() : 0.0f;
}

void AdMobService::ResetForTests() {
    if (bannerViewLoaded) bannerViewLoaded->Destroy();
    *this = AdMobService();
}
