// Network selection and the ad workflows, played on the stand-in SDKs.

#include "ServicesFixture.h"

#include "engine/core/Time.h"
#include "engine/sdk/DisplayAds.h"
#include "game/services/Workflows.h"

#include <gtest/gtest.h>

#include <thread>

using namespace services::test;
using AdType = AdTypeService::AdType;
using Reaction = AdTypeService::RewardReaction;

namespace {

// The reference is bound when the fixture is constructed, before SetUp runs. That works because
// ResetForTests clears the state of the one shared instance and does not replace it.
class AdFlowTest : public ServicesTest {
protected:
    AdTypeService& ads = AdTypeService::Instance();
};

}  // namespace

// With both networks ready, the one that has just served gives up its turn, so requests 0, 1 and 2
// go to first, second and first again. The order in which the networks were started decides who
// begins.
TEST_F(AdFlowTest, InterstitialsAlternateBetweenReadyNetworks) {
    StartBothNetworks();
    ASSERT_EQ(ads.interstitialList, (std::vector<AdType>{AdType::GoogleAdMob, AdType::VideoAds}));
    std::vector<std::string> networks;
    int continuations = 0;
    for (int i = 0; i < 3; ++i) {
        ads.ShowInterstitialAd([&] { ++continuations; });
        step();
        // An ASSERT and not an EXPECT, because the next line reads shown[0].
        ASSERT_EQ(surface->shown.size(), 1u) << "request " << i;
        networks.push_back(surface->shown[0].network);
        surface->CloseAll(true);
        // Twenty frames of 1/60 s are a third of a second, against the fixture's latency of 0.1.
        // Without this wait a network might have no ad when its turn comes round, and the order
        // would change.
        steps(20);  // closed, a fresh ad loaded for next time
    }
    EXPECT_EQ(networks, (std::vector<std::string>{"first", "second", "first"}));
    EXPECT_EQ(continuations, 3) << "every interstitial's continuation runs once";
}

TEST_F(AdFlowTest, AnUnusedNetworkKeepsItsPlace) {
    StartBothNetworks();
    // The destroyed ad is no longer ready, so the request has to fall through to the next network
    // in the list.
    AdMobService::Instance().interstitialLoaded->Destroy();  // the first network has nothing
    int continuations = 0;
    ads.ShowInterstitialAd([&] { ++continuations; });
    step();
    ASSERT_EQ(surface->shown.size(), 1u);
    EXPECT_EQ(surface->shown[0].network, "second");
    // The first network was passed over, not used, so it stays at the front and gets the first try
    // at the next request.
    EXPECT_EQ(ads.interstitialList, (std::vector<AdType>{AdType::GoogleAdMob, AdType::VideoAds}));
    surface->CloseAll(true);
    steps(3);
    EXPECT_EQ(continuations, 1);
}

// No network is started here, so both requests further down find nothing to show. The checks at 59
// s and 61 s sit on either side of the limit, so rounding in the summed frame times cannot decide
// the result.
TEST_F(AdFlowTest, TheCoolTimeHoldsForItsLengthAfterTheStartAndAfterEveryRequest) {
    EXPECT_FALSE(ads.AdCoolTimeComplete()) << "at start";
    steps(59, 1.0);
    EXPECT_FALSE(ads.AdCoolTimeComplete()) << "at 59 s";
    steps(2, 1.0);
    EXPECT_TRUE(ads.AdCoolTimeComplete()) << "at 61 s";

    // A rewarded request that finds no ad restarts the wait too.
    int finished = 0;
    // The comparison adds 1 for Finished and 0 for another reaction. No frame runs before the
    // count is checked, so with nothing to show the callback must come from inside ShowRewardedAd
    // itself.
    ads.ShowRewardedAd([&](Reaction r) { finished += r == Reaction::RewardReaction_Finished; },
                       "bonus_goldx2");
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(ads.AdCoolTimeComplete());
    steps(61, 1.0);
    EXPECT_TRUE(ads.AdCoolTimeComplete());
    ads.ShowInterstitialAd(nullptr);
    EXPECT_FALSE(ads.AdCoolTimeComplete()) << "an interstitial request, shown or not";

    // A wait of 5 s replaces the default one. The reset starts it afresh, and six frames of 1 s
    // carry it past its end.
    AdTypeService::SetCoolTimeSource([] { return 5.0f; });
    ads.ResetAdCoolTime();
    steps(6, 1.0);
    EXPECT_TRUE(ads.AdCoolTimeComplete()) << "the remote configuration's cool time";
    // The source is set through a static function and the fixture's TearDown does not touch it, so
    // it is put back here before other tests run.
    AdTypeService::SetCoolTimeSource(nullptr);
}

TEST_F(AdFlowTest, ARewardedRequestWithNoNetworkReadyFinishesOnceAndShowsTheNotice) {
    int notices = 0;
    AdTypeService::SetAdNotReadyNotice([&] { ++notices; });
    std::vector<Reaction> got;
    // No network was started. The player is told once and the caller still gets Finished, so game
    // code waiting on the callback is not left hanging. The five frames that follow would reveal a
    // late second reaction.
    ads.ShowRewardedAd([&](Reaction r) { got.push_back(r); }, "cannon_use");
    steps(5);
    EXPECT_EQ(got, (std::vector<Reaction>{Reaction::RewardReaction_Finished}));
    EXPECT_EQ(notices, 1);
    EXPECT_TRUE(surface->shown.empty());
    EXPECT_TRUE(WorkflowManager::Instance()->IsComplete());
}

TEST_F(AdFlowTest, AWatchedRewardedAdPaysThenFinishesAndSkippingPaysNothing) {
    StartBothNetworks();
    struct Case {
        bool watched;
        std::vector<Reaction> expected;
    };
    const Case cases[] = {
        {true, {Reaction::RewardReaction_Rewarded, Reaction::RewardReaction_Finished}},
        {false, {Reaction::RewardReaction_Finished}},
    };
    // Both outcomes run on both networks, four requests in all. Turns carry over from one case to
    // the next: after first and second have served the watched pair, the skipped pair begins with
    // first again.
    for (const Case& c : cases) {
        for (const char* network : {"first", "second"}) {
            std::vector<Reaction> got;
            ads.ShowRewardedAd([&](Reaction r) { got.push_back(r); }, "");
            step();
            ASSERT_EQ(surface->shown.size(), 1u);
            EXPECT_EQ(surface->shown[0].network, network);
            surface->CloseAll(c.watched);
            steps(20);
            // Comparing whole vectors checks order as well as number: Rewarded has to come before
            // Finished, and a skipped ad yields Finished alone.
            EXPECT_EQ(got, c.expected) << network << (c.watched ? " watched" : " skipped");
            EXPECT_TRUE(WorkflowManager::Instance()->IsComplete());
        }
    }
}

TEST_F(AdFlowTest, ARewardReportedTwicePaysOnce) {
    StartBothNetworks();
    std::vector<Reaction> got;
    ads.ShowRewardedAd([&](Reaction r) { got.push_back(r); }, "");
    step();
    ASSERT_EQ(surface->shown.size(), 1u);
    // This copy keeps the ad object alive after its workflow has ended, so the late reward further
    // down is raised on a live object even if the service has moved on to another ad.
    std::shared_ptr<engine::sdk::RewardedAd> ad = AdMobService::Instance().rewardedLoaded;
    // The SDK thread says "reward" in one frame and again in the next, then closes twice.
    std::thread([ad] { ad->OnUserEarnedReward.Raise({"coins", 1}); }).join();
    step();
    // A repeated reward and two closes arrive with no frame between them. Together with the reward
    // from the frame before, they must still come out as one Rewarded and one Finished.
    std::thread([ad] {
        ad->OnUserEarnedReward.Raise({"coins", 1});
        ad->OnAdClosed.Raise();
        ad->OnAdClosed.Raise();
    }).join();
    steps(5);
    std::thread([ad] { ad->OnUserEarnedReward.Raise({"coins", 1}); }).join();  // after the end
    steps(5);
    EXPECT_EQ(got,
              (std::vector<Reaction>{Reaction::RewardReaction_Rewarded, Reaction::RewardReaction_Finished}));
    // The events were raised by hand, so the surface still holds the ad. Clearing the list drops
    // it without running its closed callback, which CloseAll would do.
    surface->shown.clear();
}

TEST_F(AdFlowTest, TheSecondNetworkPaysOnceWhenItReportsTheFinishTwice) {
    // The services read the fixture's settings through a pointer, so this change is seen as long
    // as it comes before InitAdType.
    settings.firstNetworkOn = false;  // only the second network serves
    AdTypeService::Instance().InitAdType();
    AdTypeService::Instance().InitVideoAds();
    steps(30);
    std::vector<Reaction> got;
    ads.ShowRewardedAd([&](Reaction r) { got.push_back(r); }, "");
    step();
    ASSERT_EQ(surface->shown.size(), 1u);
    WorkflowManager* m = WorkflowManager::Instance();
    // The running workflow is itself the SDK's listener, so the test can report to it directly.
    // The raw pointer is used only in the thread joined below, before another frame can move the
    // manager on.
    auto* listener = dynamic_cast<engine::sdk::VideoAdsListener*>(m->current.get());
    ASSERT_NE(listener, nullptr);
    std::thread([listener] {
        listener->OnVideoAdsDidFinish("rewardedVideo", engine::sdk::ShowResult::Finished);
        listener->OnVideoAdsDidFinish("rewardedVideo", engine::sdk::ShowResult::Finished);
    }).join();
    steps(5);
    EXPECT_EQ(got,
              (std::vector<Reaction>{Reaction::RewardReaction_Rewarded, Reaction::RewardReaction_Finished}));
    EXPECT_TRUE(m->IsComplete());
    surface->shown.clear();
}

TEST_F(AdFlowTest, AnSdkThatNeverAnswersTimesOutIntoTheFailurePath) {
    StartBothNetworks();
    // Silence is switched on after both networks have loaded, so the ads do get shown and only
    // their reports are missing. Editing a copy of the current simulation keeps its other values.
    auto sim = engine::sdk::AdSimulation::Current();
    sim.silent = 1.0;  // shown ads never report back
    engine::sdk::AdSimulation::SetCurrent(sim);
    int continuations = 0;
    std::vector<Reaction> got;
    ads.ShowInterstitialAd([&] { ++continuations; });
    ads.ShowRewardedAd([&](Reaction r) { got.push_back(r); }, "");
    WorkflowManager* m = WorkflowManager::Instance();
    // Call the time-out T. After T - 1 frames of 1 s the interstitial is still waiting. The next
    // 2T + 4 frames let it expire and then let the rewarded request, queued behind it, wait out a
    // full T of its own.
    steps(static_cast<int>(WorkflowManager::kAnswerTimeout) - 1, 1.0);
    EXPECT_EQ(continuations, 0) << "still waiting within the time-out";
    EXPECT_TRUE(m->IsWork());
    steps(2 * static_cast<int>(WorkflowManager::kAnswerTimeout) + 4, 1.0);
    EXPECT_EQ(continuations, 1);
    // A time-out counts as an ad that was not watched: the request finishes but nothing is paid.
    EXPECT_EQ(got, (std::vector<Reaction>{Reaction::RewardReaction_Finished}));
    EXPECT_TRUE(m->IsComplete());
    EXPECT_FALSE(m->closePanel) << "the overlay is hidden";

    sim.silent = 0.0;
    engine::sdk::AdSimulation::SetCurrent(sim);
    steps(30);
    EXPECT_TRUE(AdMobService::Instance().IsRewardedReady()) << "the spent ad was replaced";
    EXPECT_TRUE(AdMobService::Instance().IsInterstitialReady());
}

TEST_F(AdFlowTest, QueuedRequestsRunOneAfterAnotherAndCloseOnce) {
    StartBothNetworks();
    int done = 0;
    ads.ShowInterstitialAd([&] { ++done; });
    ads.ShowInterstitialAd([&] { ++done; });
    step();
    ASSERT_EQ(surface->shown.size(), 1u) << "the second waits in the queue";
    surface->CloseAll(true);
    steps(3);
    // CloseAll emptied the list, so the one ad found here must belong to the second request.
    ASSERT_EQ(surface->shown.size(), 1u) << "and starts after the first one's end";
    surface->CloseAll(true);
    steps(3);
    EXPECT_EQ(done, 2);
    std::vector<std::string> flow;
    // Keeps the begin, end and close lines and drops other log text. The single close at the end
    // shows that the overlay stays up between queued workflows and goes when the queue is empty.
    for (const std::string& l : Lines())
        if (l.find(" begin") != std::string::npos || l.find(" end") != std::string::npos ||
            l == "workflow close")
            flow.push_back(l);
    EXPECT_EQ(flow, (std::vector<std::string>{"InterstitialAdWorkflow begin", "InterstitialAdWorkflow end",
                                              "VideoInterstitialWorkflow begin",
                                              "VideoInterstitialWorkflow end", "workflow close"}));
}

TEST_F(AdFlowTest, NothingLoadedStillRunsTheContinuationOnceInTheNextFrame) {
    AdTypeService::Instance().InitAdType();
    steps(30);
    AdMobService& admob = AdMobService::Instance();
    // Asked straight at the workflow, as the Part's edge case does: nothing is loaded.
    admob.interstitialLoaded->Destroy();
    int continuations = 0;
    // Adding the workflow directly skips the network selection, which would have passed over a
    // network without an ad. The continuation must not run inside Add, hence the check for 0
    // before the first frame.
    WorkflowManager::Instance()->Add(std::make_shared<InterstitialAdWorkflow>([&] { ++continuations; }),
                                     true);
    EXPECT_EQ(continuations, 0);
    step();
    EXPECT_EQ(continuations, 1);
    steps(10);
    EXPECT_EQ(continuations, 1);
    EXPECT_TRUE(admob.IsInterstitialReady()) << "a new interstitial was requested";
}

TEST_F(AdFlowTest, TheNetworksReceiveExactlyTheGivenConsentAndNoPersonalData) {
    // Both answers are tried, each from a full reset, so the second pass cannot pass on values
    // left by the first. Consent is set after the reset, which might clear it, and before the
    // networks start and receive it.
    for (bool answer : {false, true}) {
        engine::sdk::DisplayAds::Reset();
        engine::sdk::VideoAds::Reset();
        AdMobService::Instance().ResetForTests();
        VideoAdsService::Instance().ResetForTests();
        ads.ResetForTests();
        ads.SetConsent(answer);
        StartBothNetworks();
        const auto first = engine::sdk::DisplayAds::received();
        EXPECT_EQ(first.consent, answer);
        EXPECT_EQ(first.mediationConsent, answer) << "the mediation adapter hears the same answer";
        EXPECT_EQ(engine::sdk::VideoAds::received().consent, answer);
        ASSERT_FALSE(first.requests.empty());
        for (const auto& r : first.requests) EXPECT_FALSE(r.tagForChildDirectedTreatment.value_or(false));
    }
}

TEST_F(AdFlowTest, TheBannerShowsAboveTheSafeAreaAndTheSecondNetworkIsNeverAsked) {
    EXPECT_FLOAT_EQ(ads.GetBottomPosition(), 0.0f) << "no banner: the safe area's bottom";
    ads.InitAdType();
    // The banner is asked for before any frame has run, so the request has to last until the
    // network is up.
    ads.ShowBanner();
    steps(30);
    EXPECT_EQ(surface->banner, "first");
    EXPECT_GT(surface->bannerHeight, 0);
    EXPECT_FLOAT_EQ(ads.GetBottomPosition(), static_cast<float>(surface->bannerHeight));
    // With the second network marked as current, the position is a fixed 90 and no longer the
    // height on the surface. HideBanner must still reach the first network, because the surface
    // clears its banner only for a matching name.
    ads.currentBanner = AdType::VideoAds;
    EXPECT_FLOAT_EQ(ads.GetBottomPosition(), 90.0f);
    ads.HideBanner();
    EXPECT_TRUE(surface->banner.empty());
}

TEST_F(AdFlowTest, TheSecondNetworkStartsOnceWhateverTheNumberOfDecisiveShots) {
    // No frame runs, so the repeated calls are caught at once: one entry in the list and one
    // listener at the SDK.
    for (int i = 0; i < 3; ++i) ads.InitVideoAds();
    EXPECT_EQ(ads.rewardedList, (std::vector<AdType>{AdType::VideoAds}));
    EXPECT_EQ(engine::sdk::VideoAds::ListenerCount(), 1u);
}
