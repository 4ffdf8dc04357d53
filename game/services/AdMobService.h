#pragma once
// The first ad network's adapter: initialises its SDK once (passing on the player's consent),
// keeps the current interstitial and rewarded ad loading, and owns the bottom banner.
// Main thread only; the SDK's events are handled by the workflows.

#include "engine/sdk/DisplayAds.h"

#include <memory>
#include <string>

class AdMobService {
public:
    static AdMobService& Instance();

    bool initAdMob = true;
    std::shared_ptr<engine::sdk::InterstitialAd> interstitialLoaded;
    std::shared_ptr<engine::sdk::RewardedAd> rewardedLoaded;
    std::string interstitialUnitId, rewardedUnitId, bannerUnitId;
    std::shared_ptr<engine::sdk::BannerView> bannerViewLoaded;

    bool AdMobInitialized() const { return !initAdMob; }
    const std::shared_ptr<engine::sdk::InterstitialAd>& InterstitialLoaded() const {
        return interstitialLoaded;
    }
    const std::shared_ptr<engine::sdk::RewardedAd>& RewardedLoaded() const { return rewardedLoaded; }
    bool IsInterstitialReady() const { return interstitialLoaded && interstitialLoaded->IsLoaded(); }
    bool IsRewardedReady() const { return rewardedLoaded && rewardedLoaded->IsLoaded(); }

    void InitAdMob();
    void RequestInterstitial();
    void CreateAndLoadRewardedAd();
    void ShowBanner();
    void HideBanner();
    float GetBannerHeight() const;

    // A request with no personal data: a test device, a keyword and a colour.
    static engine::sdk::AdRequest CreateAdRequest();

    void ResetForTests();
};
