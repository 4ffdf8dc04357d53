// SDK events arrive on the SDK thread; game state changes only on the main thread. Built alone
// with ThreadSanitizer by the tsan preset (scripts/test-tsan), so a race is a failure.

#include "ServicesFixture.h"

#include "engine/core/Time.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace services::test;
using Reaction = AdTypeService::RewardReaction;

namespace {

class ThreadTest : public ServicesTest {};

}  // namespace

TEST_F(ThreadTest, EveryCallbackOfManyAdFlowsRunsOnTheMainThread) {
    // The unattended surface closes every ad by itself, from the SDK thread's timing.
    engine::sdk::AdSurface::Install(nullptr);
    auto sim = engine::sdk::AdSimulation::Current();
    sim.fill = 0.7;
    sim.fail = 0.1;
    sim.latency = 0.05;
    engine::sdk::AdSimulation::SetCurrent(sim);
    StartBothNetworks();

    const std::thread::id main = std::this_thread::get_id();
    std::atomic<int> offMain{0};
    int interstitials = 0, finished = 0, rewarded = 0;  // main thread only: a race here is a report
    constexpr int kFlows = 40;
    for (int i = 0; i < kFlows; ++i) {
        AdTypeService::Instance().ShowInterstitialAd([&] {
            if (std::this_thread::get_id() != main) ++offMain;
            ++interstitials;
        });
        AdTypeService::Instance().ShowRewardedAd(
            [&](Reaction r) {
                if (std::this_thread::get_id() != main) ++offMain;
                (r == Reaction::RewardReaction_Rewarded ? rewarded : finished)++;
            },
            "");
        steps(10);
    }
    for (int i = 0; i < 600 && (interstitials < kFlows || finished < kFlows); ++i) step(0.1);
    EXPECT_EQ(offMain.load(), 0);
    EXPECT_EQ(interstitials, kFlows);
    EXPECT_EQ(finished, kFlows) << "every rewarded flow finishes once";
    EXPECT_LE(rewarded, kFlows);
}

TEST_F(ThreadTest, EventsRaisedFromManyThreadsAreActedOnOnceOnTheMainThread) {
    StartBothNetworks();
    const std::thread::id main = std::this_thread::get_id();
    std::atomic<int> offMain{0};
    std::vector<Reaction> got;
    AdTypeService::Instance().ShowRewardedAd(
        [&](Reaction r) {
            if (std::this_thread::get_id() != main) ++offMain;
            got.push_back(r);
        },
        "");
    step();
    ASSERT_EQ(surface->shown.size(), 1u);
    std::shared_ptr<engine::sdk::RewardedAd> ad = AdMobService::Instance().rewardedLoaded;
    std::vector<std::thread> threads;
    std::atomic<bool> go{false};
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            while (!go) std::this_thread::yield();
            for (int i = 0; i < 50; ++i) ad->OnUserEarnedReward.Raise({"coins", 1});
            ad->OnAdClosed.Raise();
        });
    go = true;
    // The main thread keeps running frames while the events pour in.
    for (int i = 0; i < 20; ++i) step();
    for (auto& t : threads) t.join();
    steps(5);
    EXPECT_EQ(offMain.load(), 0);
    EXPECT_EQ(got,
              (std::vector<Reaction>{Reaction::RewardReaction_Rewarded, Reaction::RewardReaction_Finished}));
    surface->shown.clear();
}
