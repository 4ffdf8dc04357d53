/*
 * Polls two keys each frame and starts the matching ad flow, whose callback logs the outcome and
 * raises one of the component's counters. The callbacks hold an engine reference and test it
 * before use, since the component may be gone when an ad ends.
 */
#include "game/services/DebugAdKeys.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "game/services/AdTypeService.h"

void DebugAdKeys::Update() {
    engine::Ref<DebugAdKeys> self(this);
    if (engine::Input::GetKeyDown("f7")) {
        AdTypeService::Instance().ShowInterstitialAd([self] {
            engine::Log::Message("debug: the interstitial is over");
            if (self) ++self->interstitialsDone;
        });
    }
    if (engine::Input::GetKeyDown("f8")) {
        AdTypeService::Instance().ShowRewardedAd(
            [self](AdTypeService::RewardReaction r) {
                const bool rewarded = r == AdTypeService::RewardReaction::RewardReaction_Rewarded;
                engine::Log::Message(rewarded ? "debug: rewarded" : "debug: the rewarded ad is over");
                if (!self) return;
                // Only Rewarded raises rewards; every other reaction counts in rewardedFlowsDone.
                if (rewarded)
                    ++self->rewards;
                else
                    ++self->rewardedFlowsDone;
            },
            "");
    }
}
