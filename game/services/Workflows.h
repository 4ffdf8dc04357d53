#pragma once
// The four ad workflows, one per network and kind. The first network's events arrive on the
// SDK thread and only set bits in a state shared with the handlers (atomic, read and cleared in
// one step, so none is lost); the manager's per-frame update acts on them. The second network's
// finish is posted to the main thread. Every workflow ends once: a late or repeated SDK event
// after its end does nothing, so a rewarded flow pays at most once.

#include "engine/sdk/VideoAds.h"
#include "game/common/DelegateFunc.h"
#include "game/services/AdTypeService.h"
#include "game/services/Workflow.h"

#include <atomic>
#include <memory>

class RewardedAdWorkflow : public Workflow {
public:
    enum ADMOD_REACTION_TYPE {
        RECV_GET_AD_NONE = 0,
        RECV_GET_AD_OPENING = 1,
        RECV_GET_AD_REWARD = 2,
        RECV_GET_AD_FAILED = 4,
        RECV_GET_AD_CLOSED = 8,
    };
    explicit RewardedAdWorkflow(AdTypeService::call_RewardReaction call);

    // Written by the SDK's handlers (any thread).
    std::shared_ptr<std::atomic<int>> reaction = std::make_shared<std::atomic<int>>(RECV_GET_AD_NONE);
    AdTypeService::call_RewardReaction call;

    void Work() override { ShowRewardedAd(); }
    void Update() override;
    void TimeOut() override;
    bool Opened() const override { return opened_; }
    const char* Name() const override { return "RewardedAdWorkflow"; }
    void ShowRewardedAd();

private:
    void Finish();
    bool opened_ = false, rewarded_ = false, finished_ = false;
};

class InterstitialAdWorkflow : public Workflow {
public:
    enum InterstitialAdResult { InterstitialAdNone = 0, InterstitialAdSuccess = 1, InterstitialAdFailed = 2 };
    explicit InterstitialAdWorkflow(DelegateFunc::call call);

    std::shared_ptr<std::atomic<int>> interstitialAdResult =
        std::make_shared<std::atomic<int>>(InterstitialAdNone);
    std::shared_ptr<std::atomic<bool>> opened = std::make_shared<std::atomic<bool>>(false);
    DelegateFunc::call call;

    void Work() override { ShowInterstitialAd(); }
    void Update() override;
    void TimeOut() override;
    bool Opened() const override { return opened->load(); }
    const char* Name() const override { return "InterstitialAdWorkflow"; }
    void ShowInterstitialAd();

private:
    void Finish();
    bool finished_ = false;
};

// The second network's workflows: opened once its SDK says the video started.
class VideoWorkflow : public Workflow, public engine::sdk::VideoAdsListener {
public:
    bool Opened() const override { return started_; }
    void OnVideoAdsReady(const std::string&) override {}
    void OnVideoAdsDidError(const std::string&) override {}
    void OnVideoAdsDidStart(const std::string&) override { started_ = true; }

protected:
    std::atomic<bool> started_{false};
    bool exited_ = false;
};

class VideoInterstitialWorkflow : public VideoWorkflow {
public:
    explicit VideoInterstitialWorkflow(DelegateFunc::call call);
    DelegateFunc::call call;

    void Work() override { ShowVideoInterstitial(); }
    void TimeOut() override { ExitVideoInterstitial(); }
    const char* Name() const override { return "VideoInterstitialWorkflow"; }
    void ShowVideoInterstitial();
    void ExitVideoInterstitial();
    void OnVideoAdsDidFinish(const std::string& placementId, engine::sdk::ShowResult result) override;
};

class VideoRewardedWorkflow : public VideoWorkflow {
public:
    explicit VideoRewardedWorkflow(AdTypeService::call_RewardReaction call);
    std::atomic<engine::sdk::ShowResult> rewardResult{engine::sdk::ShowResult::Failed};
    AdTypeService::call_RewardReaction call;

    void Work() override { ShowVideoRewardedAd(); }
    void TimeOut() override;
    const char* Name() const override { return "VideoRewardedWorkflow"; }
    void ShowVideoRewardedAd();
    void ExitVideoRewardedAd();
    void OnVideoAdsDidFinish(const std::string& placementId, engine::sdk::ShowResult result) override;
};
