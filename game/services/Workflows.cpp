/*
 * Plays one ad per workflow object and reports the outcome through the caller's callback, then
 * tells the workflow manager to move on. The first network's workflows hang handlers on a loaded
 * ad, and those handlers leave flags that Update later drains on the manager's frame. The second
 * network's workflows register themselves as listeners and post their exit to the main thread. In
 * both styles an ad that is not ready takes the same ending path as a finished one. A flag set at
 * the start of that ending makes any second attempt return early.
 */
#include "game/services/Workflows.h"

#include "engine/sdk/DisplayAds.h"
#include "game/common/InUpdateEventExecutor.h"
#include "game/services/AdMobService.h"
#include "game/services/VideoAdsService.h"
#include "game/services/WorkflowManager.h"

using engine::sdk::ShowResult;
using engine::sdk::VideoAds;
using Reaction = AdTypeService::RewardReaction;

namespace {
// Does nothing when the manager has no instance, so a workflow can still end while the manager is
// absent.
void ExitManager() {
    if (WorkflowManager* m = WorkflowManager::Instance()) m->Exit();
}
// A new ad is asked for on the main thread, where the service's objects live.
void ReloadRewarded() {
    InUpdateEventExecutor::ExecuteInUpdate([] { AdMobService::Instance().CreateAndLoadRewardedAd(); });
}
// Called from the SDK's close handler, so the request is queued for the main thread rather than
// made on the spot.
void ReloadInterstitial() {
    InUpdateEventExecutor::ExecuteInUpdate([] { AdMobService::Instance().RequestInterstitial(); });
}
}  // namespace

// --- first network, rewarded ----------------------------------------------------------------------

RewardedAdWorkflow::RewardedAdWorkflow(AdTypeService::call_RewardReaction c) : call(std::move(c)) {}

// The local shared_ptr keeps the ad alive until Show returns, even if the service replaces
// rewardedLoaded in the meantime.
void RewardedAdWorkflow::ShowRewardedAd() {
    std::shared_ptr<engine::sdk::RewardedAd> ad = AdMobService::Instance().rewardedLoaded;
    if (ad && ad->IsLoaded()) {
        // The handlers hold the shared bits, not the workflow: an event after its end is harmless.
        std::shared_ptr<std::atomic<int>> bits = reaction;
        // Handlers go on before Show, so an event raised during the call is not missed. Each one
        // adds its own bit, so several events between two updates add up.
        ad->OnAdOpening += [bits] { bits->fetch_or(RECV_GET_AD_OPENING); };
        ad->OnAdFailedToShow += [bits](engine::sdk::AdError) {
            // The replacement ad is queued before the bit is set, so the request is already on its
            // way when Update ends the workflow.
            ReloadRewarded();
            bits->fetch_or(RECV_GET_AD_FAILED);
        };
        ad->OnUserEarnedReward += [bits](engine::sdk::Reward) { bits->fetch_or(RECV_GET_AD_REWARD); };
        ad->OnAdClosed += [bits] {
            ReloadRewarded();
            bits->fetch_or(RECV_GET_AD_CLOSED);
        };
        ad->Show();
        return;
    }
    AdTypeService::Instance().ShowAdIsNotReady();
    AdMobService::Instance().CreateAndLoadRewardedAd();
    // Reports failure through the same bits as the SDK would, so the ending happens in Update and
    // not inside Work.
    reaction->fetch_or(RECV_GET_AD_FAILED);
}

void RewardedAdWorkflow::Update() {
    if (finished_) return;
    // Taking and clearing the bits in one step lets several events be handled together. For
    // example reward and closed give 2 | 8 = 10: the reward is reported first, then Finish runs.
    const int r = reaction->exchange(RECV_GET_AD_NONE);
    if (r & RECV_GET_AD_OPENING) opened_ = true;
    // rewarded_ stops a second reward bit, drained in a later frame, from paying again.
    if ((r & RECV_GET_AD_REWARD) && call && !rewarded_) {
        rewarded_ = true;
        call(Reaction::RewardReaction_Rewarded);
    }
    // Must stay after the reward test, because Finish makes later updates return at once and a
    // reward in the same batch would be lost.
    if (r & (RECV_GET_AD_FAILED | RECV_GET_AD_CLOSED)) Finish();
}

void RewardedAdWorkflow::TimeOut() {
    // The silent ad is spent: without a fresh one the network would never serve again.
    AdMobService::Instance().CreateAndLoadRewardedAd();
    Finish();
}

// finished_ is set before the callback, so a callback that leads back here cannot end the workflow
// twice. The callback gets Finished after success and failure alike; only an earlier Rewarded
// tells them apart.
void RewardedAdWorkflow::Finish() {
    if (finished_) return;
    finished_ = true;
    if (call) call(Reaction::RewardReaction_Finished);
    ExitManager();
}

// --- first network, interstitial ------------------------------------------------------------------

InterstitialAdWorkflow::InterstitialAdWorkflow(DelegateFunc::call c) : call(std::move(c)) {}

// Success and failure both end the workflow in the same way, since the callback takes no result.
void InterstitialAdWorkflow::ShowInterstitialAd() {
    std::shared_ptr<engine::sdk::InterstitialAd> ad = AdMobService::Instance().interstitialLoaded;
    if (ad && ad->IsLoaded()) {
        std::shared_ptr<std::atomic<int>> result = interstitialAdResult;
        // Held by shared_ptr like the result, so the opening handler can still write to it after
        // the workflow is gone.
        std::shared_ptr<std::atomic<bool>> open = opened;
        ad->OnAdOpening += [open] { open->store(true); };
        ad->OnAdClosed += [result] {
            ReloadInterstitial();
            result->store(InterstitialAdSuccess);
        };
        ad->OnAdLeavingApplication += [] {};
        ad->Show();
        return;
    }
    AdMobService::Instance().RequestInterstitial();
    // Leaves the failure for Update to find, so the callback does not run from inside Work.
    interstitialAdResult->store(InterstitialAdFailed);
}

void InterstitialAdWorkflow::Update() {
    if (finished_) return;
    // The exchange puts None back, so one result is acted on once.
    if (interstitialAdResult->exchange(InterstitialAdNone) != InterstitialAdNone) Finish();
}

void InterstitialAdWorkflow::TimeOut() {
    AdMobService::Instance().RequestInterstitial();
    Finish();
}

// Shared by Update and TimeOut; whichever comes first runs the callback, and the other returns at
// the flag.
void InterstitialAdWorkflow::Finish() {
    if (finished_) return;
    finished_ = true;
    if (call) call();
    ExitManager();
}

// --- second network, interstitial -----------------------------------------------------------------

VideoInterstitialWorkflow::VideoInterstitialWorkflow(DelegateFunc::call c) : call(std::move(c)) {}

// shared_from_this needs the workflow to be owned by a shared_ptr already. The listener is added
// before Show so that the start and finish events have somewhere to go.
void VideoInterstitialWorkflow::ShowVideoInterstitial() {
    auto self = std::dynamic_pointer_cast<VideoInterstitialWorkflow>(shared_from_this());
    VideoAds::AddListener(self);
    if (VideoAds::IsReady(VideoAdsService::placementInterstitial)) {
        VideoAds::Show(VideoAdsService::placementInterstitial);
        return;
    }
    // Queued rather than called, so Work returns before the workflow ends.
    InUpdateEventExecutor::ExecuteInUpdate([self] { self->ExitVideoInterstitial(); });
}

void VideoInterstitialWorkflow::OnVideoAdsDidFinish(const std::string&, ShowResult) {
    auto self = std::dynamic_pointer_cast<VideoInterstitialWorkflow>(shared_from_this());
    // The captured pointer keeps the workflow alive until the queued exit has run.
    InUpdateEventExecutor::ExecuteInUpdate([self] { self->ExitVideoInterstitial(); });
}

// Reached from a queued finish, a video that was not ready or a time-out. The listener is removed
// before the callback, so an ad started from there does not report to this finished workflow.
void VideoInterstitialWorkflow::ExitVideoInterstitial() {
    if (exited_) return;
    exited_ = true;
    VideoAds::RemoveListener(this);
    if (call) call();
    ExitManager();
}

// --- second network, rewarded ---------------------------------------------------------------------

VideoRewardedWorkflow::VideoRewardedWorkflow(AdTypeService::call_RewardReaction c) : call(std::move(c)) {}

void VideoRewardedWorkflow::ShowVideoRewardedAd() {
    auto self = std::dynamic_pointer_cast<VideoRewardedWorkflow>(shared_from_this());
    VideoAds::AddListener(self);
    if (VideoAds::IsReady(VideoAdsService::placementRewarded)) {
        VideoAds::Show(VideoAdsService::placementRewarded);
        return;
    }
    // Anything but Finished withholds the reward, so a video that was never shown only reports
    // that the flow is over.
    rewardResult = ShowResult::Failed;
    InUpdateEventExecutor::ExecuteInUpdate([self] { self->ExitVideoRewardedAd(); });
}

void VideoRewardedWorkflow::OnVideoAdsDidFinish(const std::string&, ShowResult result) {
    // Stored before the exit is queued, because the exit reads it on the main thread.
    rewardResult = result;
    auto self = std::dynamic_pointer_cast<VideoRewardedWorkflow>(shared_from_this());
    InUpdateEventExecutor::ExecuteInUpdate([self] { self->ExitVideoRewardedAd(); });
}

void VideoRewardedWorkflow::TimeOut() {
    rewardResult = ShowResult::Failed;  // no answer is no reward
    ExitVideoRewardedAd();
}

// A fully watched video makes two calls, Rewarded and then Finished; a skipped or failed one makes
// only the second. A result arriving after a time-out may still change rewardResult, but exited_
// keeps it from paying.
void VideoRewardedWorkflow::ExitVideoRewardedAd() {
    if (exited_) return;
    exited_ = true;
    VideoAds::RemoveListener(this);
    if (rewardResult == ShowResult::Finished) {
        if (!call) {
            ExitManager();
            return;
        }
        call(Reaction::RewardReaction_Rewarded);
    }
    if (call) call(Reaction::RewardReaction_Finished);
    ExitManager();
}
