// The stand-in networks: loads draw fill after the latency on the SDK clock, and every event
// arrives on the SDK thread.

#include "engine/sdk/AdSimulation.h"
#include "engine/sdk/AdSurface.h"
#include "engine/sdk/DisplayAds.h"
#include "engine/sdk/SdkThread.h"
#include "engine/sdk/VideoAds.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace engine::sdk;

namespace {

class AdNetworksTest : public ::testing::Test {
protected:
    // The SDK thread is stopped before the static ad state is reset, so that no event left by an
    // earlier test can run in the middle of it. The fixed seed makes the random draws repeat from
    // run to run.
    void SetUp() override {
        SdkThread::Shutdown();
        DisplayAds::Reset();
        VideoAds::Reset();
        AdSurface::Install(nullptr);
        AdSimulation s;
        s.latency = 1.0;
        s.countdown = 0.0;
        AdSimulation::SetCurrent(s);
        AdSimulation::Seed(7);
    }
    // Puts the default simulation back, because the settings are static and would otherwise carry
    // over into later tests.
    void TearDown() override {
        SdkThread::Shutdown();
        VideoAds::Reset();
        AdSimulation::SetCurrent({});
    }
    // Takes a time on the SDK clock, not a step: the tests pass 0.5 and then 1.0 to reach one
    // second. The second WaitIdle is for SDK work that the main thread actions have queued, so
    // that it has ended before a test looks at the results.
    void advance(double to) {
        SdkThread::AdvanceClock(to);
        SdkThread::WaitIdle();
        SdkThread::RunMainThreadActions();
        SdkThread::WaitIdle();
    }
};

struct Listener : VideoAdsListener {
    // Atomic because the callbacks count on the SDK thread while the test reads on its own.
    std::atomic<int> ready{0}, errors{0}, finished{0};
    // Starts as Failed, so a later Finished can only have come from the callback.
    std::atomic<ShowResult> last{ShowResult::Failed};
    void OnVideoAdsReady(const std::string&) override { ++ready; }
    void OnVideoAdsDidError(const std::string&) override { ++errors; }
    void OnVideoAdsDidStart(const std::string&) override {}
    void OnVideoAdsDidFinish(const std::string&, ShowResult r) override {
        last = r;
        ++finished;
    }
};

}  // namespace

TEST_F(AdNetworksTest, ALoadEndsAfterItsLatencyOnTheSdkThread) {
    auto ad = std::make_shared<RewardedAd>("ca-app-pub-0000000000000000/0000000002");
    std::atomic<bool> loadedOnMain{false}, loaded{false};
    const auto main = std::this_thread::get_id();
    ad->OnAdLoaded += [&] {
        loadedOnMain = std::this_thread::get_id() == main;
        loaded = true;
    };
    ad->LoadAd({});
    advance(0.5);
    EXPECT_FALSE(ad->IsLoaded()) << "half the latency has passed";
    advance(1.0);
    EXPECT_TRUE(ad->IsLoaded());
    EXPECT_TRUE(loaded);
    EXPECT_FALSE(loadedOnMain) << "SDK events come from the SDK thread";
}

TEST_F(AdNetworksTest, FillAndFailuresDecideTheOutcome) {
    // An errorCode of -1 means that no failure event is expected, as code starts at that value.
    struct Case {
        double fill, fail;
        const char* unit;
        bool loaded;
        int errorCode;
    };
    // The third case has full fill and still fails, which shows that a failure wins over fill.
    const Case cases[] = {
        {1.0, 0.0, "ca-app-pub-0000000000000000/0000000001", true, -1},
        {0.0, 0.0, "ca-app-pub-0000000000000000/0000000001", false, 3},  // no fill
        {1.0, 1.0, "ca-app-pub-0000000000000000/0000000001", false, 0},  // internal error
        {1.0, 0.0, "", false, 1},                                        // no unit id
    };
    // The clock runs on across the cases. Each ad is requested at the time the last case reached
    // and gets one latency more, so the four loads end at 1, 2, 3 and 4 seconds.
    double clock = 0.0;
    for (const Case& c : cases) {
        AdSimulation s = AdSimulation::Current();
        s.fill = c.fill;
        s.fail = c.fail;
        // The settings have to be in place before LoadAd, since they decide how this case's load
        // ends.
        AdSimulation::SetCurrent(s);
        auto ad = std::make_shared<InterstitialAd>(c.unit);
        std::atomic<int> code{-1};
        ad->OnAdFailedToLoad += [&](AdError e) { code = e.code; };
        ad->LoadAd({});
        advance(clock += 1.0);
        EXPECT_EQ(ad->IsLoaded(), c.loaded) << c.fill << "/" << c.fail << " " << c.unit;
        EXPECT_EQ(code.load(), c.errorCode) << c.fill << "/" << c.fail << " " << c.unit;
    }
}

TEST_F(AdNetworksTest, AWatchedRewardedAdRewardsThenClosesAndShowsOnlyOnce) {
    auto ad = std::make_shared<RewardedAd>("ca-app-pub-0000000000000000/0000000002");
    std::atomic<int> rewards{0}, closes{0}, showFailures{0};
    ad->OnUserEarnedReward += [&](Reward) { ++rewards; };
    // The order is checked inside the close handler, because after both events the counts alone
    // would not tell which came first.
    ad->OnAdClosed += [&] {
        EXPECT_EQ(rewards.load(), 1) << "the reward comes before the close";
        ++closes;
    };
    ad->OnAdFailedToShow += [&](AdError) { ++showFailures; };
    ad->LoadAd({});
    advance(1.0);
    ad->Show();
    advance(1.0);  // the unattended surface closes it once its countdown is over
    // The clock stays at 1.0. This repeat gives events and actions queued by the first round
    // another round to run in.
    advance(1.0);
    EXPECT_EQ(rewards.load(), 1);
    EXPECT_EQ(closes.load(), 1);
    // The same object is shown again without a new load, so it has to report a failure to show.
    ad->Show();
    advance(2.0);
    EXPECT_EQ(showFailures.load(), 1) << "a shown ad is spent";
}

TEST_F(AdNetworksTest, TheSecondNetworkWantsASevenDigitGameIdAndTellsItsListeners) {
    auto listener = std::make_shared<Listener>();
    VideoAds::AddListener(listener);
    // Five digits are refused, with one error to the listener. The seven digits further down are
    // accepted by the same static interface, so a refused start does not block a later one.
    VideoAds::Initialize("12345", false);
    advance(1.0);
    EXPECT_FALSE(VideoAds::IsInitialized());
    EXPECT_EQ(listener->errors.load(), 1);

    VideoAds::Initialize("1234567", false);
    advance(2.0);
    EXPECT_TRUE(VideoAds::IsReady("video"));
    EXPECT_TRUE(VideoAds::IsReady("rewardedVideo"));
    EXPECT_EQ(listener->ready.load(), 3) << "video, rewardedVideo and banner";

    // Showing uses up the placement at once: IsReady turns false before the clock has moved.
    VideoAds::Show("rewardedVideo");
    EXPECT_FALSE(VideoAds::IsReady("rewardedVideo"));
    advance(3.0);
    advance(3.0);
    EXPECT_EQ(listener->finished.load(), 1);
    EXPECT_EQ(listener->last.load(), ShowResult::Finished);

    // Listeners are added as shared pointers but removed by raw address.
    VideoAds::RemoveListener(listener.get());
    EXPECT_EQ(VideoAds::ListenerCount(), 0u);
}

TEST_F(AdNetworksTest, AGoneListenerIsSkipped) {
    VideoAds::Initialize("1234567", false);
    {
        // The test's only owner goes away with this block. The count of 0 below shows that
        // registering a listener does not keep it alive. Initialize has already been called, but
        // the clock has not moved yet, so the ready events are still to come.
        auto listener = std::make_shared<Listener>();
        VideoAds::AddListener(listener);
    }
    advance(2.0);  // the ready events find nobody, and nothing breaks
    EXPECT_EQ(VideoAds::ListenerCount(), 0u);
}

// The steps follow the density. By the last row's own numbers, 2340 pixels at 4x are 585 dp, and a
// 50 dp banner is then 50 * 4 = 200 pixels high.
TEST(SmartBanner, HeightFollowsTheScreen) {
    EXPECT_EQ(SmartBannerHeight(640), 50);
    EXPECT_EQ(SmartBannerHeight(960), 100);
    EXPECT_EQ(SmartBannerHeight(1920), 150);
    EXPECT_EQ(SmartBannerHeight(2340), 200);  // 585 dp at 4x: a 50 dp banner
}
