#pragma once
// The one entry point for every ad: for each kind (interstitial, rewarded, banner) an ordered
// list of the networks that are up; a request goes to the first network with an ad ready, which
// then moves to the back so the networks take turns, and a workflow shows it. Also the
// interstitial cool time and the bottom of the usable screen above the banner.
// Main thread only.

#include "game/common/DelegateFunc.h"

#include <functional>
#include <string>
#include <vector>

class AdTypeService {
public:
    enum class AdType { NotReady = 0, GoogleAdMob = 1, VideoAds = 2 };
    enum class RewardReaction { RewardReaction_Rewarded = 0, RewardReaction_Finished = 1 };
    using call_RewardReaction = std::function<void(RewardReaction)>;

    static AdTypeService& Instance();

    std::vector<AdType> interstitialList;
    std::vector<AdType> rewardedList;
    std::vector<AdType> bannerList;
    static constexpr const char* EU_QUERY_PATH = "/getconfig/pubvendors";
    // Real seconds since start of the last interstitial or rewarded request.
    float AdViewTiem = 0.0f;
    float AdCoolTime = 60.0f;
    AdType currentBanner = AdType::NotReady;

    // The consent-region query's address: the configured host + EU_QUERY_PATH; empty without one.
    std::string EU_QUERY_URL() const;

    void InitAdType();
    void InitVideoAds();
    // AdCoolTime = the remote configuration's cool time (see SetCoolTimeSource).
    void ResetAdCoolTime();
    bool AdCoolTimeComplete() const;
    void ShowInterstitialAd(DelegateFunc::call result_callback);
    void ShowRewardedAd(call_RewardReaction result_callback, const std::string& placementKey);
    void ShowBanner();
    void HideBanner();
    void ShowBannerGuard();
    // Screen y in pixels of the top of the banner area (the safe area's bottom without a banner).
    float GetBottomPosition() const;
    template <class T>
    std::string GetUnlockPlacementKey(const T&) const {
        return {};
    }

    void AddAdTypeToList(AdType t);
    bool IsInterstitialReady(AdType t) const;
    bool IsRewardedReady(AdType t) const;
    AdType FindInterstitialAdReady() const;
    AdType FindRewardedAdReady() const;

    // The player's answer about personalised ads, passed to both networks as given.
    void SetConsent(bool personalised);
    bool ConsentGiven() const { return consent_; }

    // The HUD's ad-not-ready notice, shown when a GameManager exists; joined at start-up by
    // the game (the services know nothing of the stage).
    static void SetAdNotReadyNotice(std::function<void()> notice);
    void ShowAdIsNotReady();
    // Where ResetAdCoolTime reads the cool time from (the remote configuration).
    static void SetCoolTimeSource(std::function<float()> source);

    // Back to a fresh run (tests).
    void ResetForTests();

private:
    static void MoveToBack(std::vector<AdType>& list, AdType t);
    bool consent_ = false;
    bool bannerWanted_ = false;
};
