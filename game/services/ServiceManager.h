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
    // Until the ad services exist no interstitial is ever due, and the continuation of one that
    // is asked for runs at once; the banner takes no room.
    bool AdCoolTimeComplete() const { return false; }
    void ShowInterstitialAd(const std::function<void()>& then) {
        if (then) then();
    }
    float GetBottomPosition() const { return 0.0f; }

    enum RewardReaction { RewardReaction_Rewarded = 0, RewardReaction_Finished = 1 };
    using call_RewardReaction = std::function<void(RewardReaction)>;
    // No network until the ad services exist: a rewarded request ends without a reward.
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
