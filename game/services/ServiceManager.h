#pragma once
// The start-up of the services and the services the stage reports to. Placeholders until the
// service adapters exist: the manager only marks the services as started, the rest do nothing.

#include "engine/core/Component.h"

#include <functional>
#include <string>

class ServiceManager : public engine::Behaviour {
public:
    inline static bool isInitialized = false;
    void Start() override { isInitialized = true; }
};

class AdTypeService {
public:
    static AdTypeService& Instance() {
        static AdTypeService instance;
        return instance;
    }
    void ShowBanner() {}
    void InitVideoAds() {}

    enum RewardReaction { RewardReaction_Rewarded = 0, RewardReaction_Finished = 1 };
    using call_RewardReaction = std::function<void(RewardReaction)>;
    // No network until the ad services exist: no interstitial is ever due, an interstitial
    // request continues at once, and a rewarded request ends without a reward.
    bool AdCoolTimeComplete() const { return false; }
    void ShowInterstitialAd(const std::function<void()>& result_callback) {
        if (result_callback) result_callback();
    }
    void ShowRewardedAd(const call_RewardReaction& result_callback, const std::string& /*placementKey*/) {
        if (result_callback) result_callback(RewardReaction_Finished);
    }
};

class FirebaseService {
public:
    static FirebaseService& Instance() {
        static FirebaseService instance;
        return instance;
    }
    void AnalyticsStageStart(int) {}
    void AnalyticsStageClear(bool, int) {}
    void AnalyticsGold2XCounter() {}
    void AnalyticsDanceRewardADCounter() {}
    void AnalyticsRewardADUnlockItemCounter() {}
};

class OmbreloService {
public:
    static OmbreloService& Instance() {
        static OmbreloService instance;
        return instance;
    }
    void AnalyticsStageStart(int) {}
    void AnalyticsStageClear(bool, int) {}
};

class FacebookService {
public:
    static FacebookService& Instance() {
        static FacebookService instance;
        return instance;
    }
    void StageClear(bool, int) {}
};
