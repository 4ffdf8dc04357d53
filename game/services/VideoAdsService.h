#pragma once
// The second ad network's adapter, started at the first decisive shot. It listens to the SDK
// (its events do nothing) and hides the network's banner, which the game never asks for.

#include "engine/sdk/VideoAds.h"

#include <memory>

class VideoAdsService : public engine::sdk::VideoAdsListener {
public:
    static VideoAdsService& Instance();

    bool initVideoAds = true;
    static constexpr const char* placementInterstitial = "video";
    static constexpr const char* placementRewarded = "rewardedVideo";
    static constexpr const char* placementBanner = "banner";

    bool VideoAdsInitialized() const { return !initVideoAds; }
    void InitVideoAds();
    void ShowBanner();
    void HideBanner();

    void OnVideoAdsReady(const std::string&) override {}
    void OnVideoAdsDidError(const std::string&) override {}
    void OnVideoAdsDidStart(const std::string&) override {}
    void OnVideoAdsDidFinish(const std::string&, engine::sdk::ShowResult) override {}

    void ResetForTests() { initVideoAds = true; }
};
