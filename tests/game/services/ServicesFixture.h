/*
 * Joins the services, the SDK thread and the world's frames into a loop that gives repeatable
 * results. An ad request travels from a service through the SDK to TestSurface, which holds the ad
 * until CloseAll runs its callback, and the services act on the outcome in later frames. SetUp
 * resets the shared singletons and TearDown removes what points into the fixture, so tests do not
 * see each other's state. Derived fixtures must call the base SetUp first and the base TearDown
 * after their own cleanup.
 */
#pragma once
// A headless world with the services and the stand-in SDKs as a run has them, but with the SDK
// clock stepped by the frames and an ad surface the test closes by hand (or never, for an SDK
// that never answers).

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/sdk/AdSimulation.h"
#include "engine/sdk/AdSurface.h"
#include "engine/sdk/DisplayAds.h"
#include "engine/sdk/SdkSystem.h"
#include "engine/sdk/SdkThread.h"
#include "engine/sdk/VideoAds.h"
#include "game/common/InUpdateEventExecutor.h"
#include "game/services/AdMobService.h"
#include "game/services/AdTypeService.h"
#include "game/services/DebugTestService.h"
#include "game/services/ServiceSettings.h"
#include "game/services/VideoAdsService.h"
#include "game/services/WorkflowManager.h"
#include "support/WorldTest.h"

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace services::test {

// Ads stay up until the test closes them.
class TestSurface final : public engine::sdk::AdSurface {
public:
    void Present(engine::sdk::FullScreenAd ad) override { shown.push_back(std::move(ad)); }
    void ShowBanner(const std::string& network, int height) override {
        banner = network;
        bannerHeight = height;
    }
    void HideBanner(const std::string& network) override {
        // A network can take down only its own banner; a call with another name leaves the current
        // one up.
        if (banner == network) banner.clear();
    }
    bool Presenting() const override { return !shown.empty(); }
    // Closes every ad on screen, as the player would.
    void CloseAll(bool watched) {
        // The list is moved out before the callbacks run. An ad presented from inside a callback
        // then lands in the emptied list, where it neither disturbs this loop nor gets closed by
        // it.
        auto ads = std::move(shown);
        shown.clear();
        for (auto& ad : ads)
            if (ad.closed) ad.closed(watched);
    }
    std::vector<engine::sdk::FullScreenAd> shown;
    std::string banner;
    int bannerHeight = 0;
};

inline ServiceSettings TestSettings() {
    ServiceSettings s;
    s.interstitialUnitId = "ca-app-pub-0000000000000000/0000000001";
    s.rewardedUnitId = "ca-app-pub-0000000000000000/0000000002";
    s.bannerUnitId = "ca-app-pub-0000000000000000/0000000003";
    s.firstNetworkOn = true;
    s.videoGameId = "1234567";
    s.secondNetworkOn = true;
    s.analyticsOn = true;
    s.socialOn = true;
    return s;
}

class ServicesTest : public engine::test::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // The SDK thread is stopped first, so work left from an earlier test cannot run against
        // state that is being reset.
        engine::sdk::SdkThread::Shutdown();
        engine::sdk::DisplayAds::Reset();
        engine::sdk::VideoAds::Reset();
        surface = std::make_shared<TestSurface>();
        engine::sdk::AdSurface::Install(surface);
        engine::sdk::AdSimulation sim;
        sim.fill = 1.0;
        sim.latency = 0.1;
        sim.countdown = 0.0;
        engine::sdk::AdSimulation::SetCurrent(sim);
        // A fixed seed, with the same simulation values each time, lets ads load alike in each
        // test.
        engine::sdk::AdSimulation::Seed(1);
        settings = TestSettings();
        // The services get a pointer to the member and not a copy, so a test can change settings
        // after SetUp.
        ServiceSettings::SetForTests(&settings);
        AdTypeService::Instance().ResetForTests();
        AdMobService::Instance().ResetForTests();
        VideoAdsService::Instance().ResetForTests();
        DebugTestService::Instance().ResetForTests();
        WorkflowManager::ResetForTests();
        InUpdateEventExecutor::ResetForTests();
        InUpdateEventExecutor::Initialize();
        engine::World::instance().addSystem(&sdk);
        previousSink = engine::Log::SetSink([this](engine::LogLevel level, std::string_view text) {
            // Log lines can come from the SDK thread as well as the test's own, so both lists are
            // written under the lock.
            std::lock_guard lock(logLock);
            log.emplace_back(text);
            if (level != engine::LogLevel::Message) problems.emplace_back(text);
        });
    }
    void TearDown() override {
        // Must come first: the system, the log sink and the settings pointer all lead into this
        // fixture, and the thread must not be using them while they are taken away.
        engine::sdk::SdkThread::Shutdown();
        engine::World::instance().removeSystem(&sdk);
        engine::Log::SetSink(previousSink);
        engine::sdk::AdSurface::Install(nullptr);
        engine::sdk::AdSimulation::SetCurrent({});
        ServiceSettings::SetForTests(nullptr);
        AdTypeService::SetAdNotReadyNotice(nullptr);
        engine::sdk::VideoAds::Reset();
        WorldTest::TearDown();
    }
    // One frame, then whatever the SDK thread got from it is done.
    void step(double dt = 1.0 / 60.0) {
        frame(dt);
        engine::sdk::SdkThread::WaitIdle();
    }
    void steps(int n, double dt = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i) step(dt);
    }
    // Both networks up, each with its ads loaded.
    void StartBothNetworks() {
        // The start order puts the first network ahead in the lists, and the tests rely on that.
        // Thirty frames are half a second, well over the latency of 0.1.
        AdTypeService::Instance().InitAdType();
        AdTypeService::Instance().InitVideoAds();
        steps(30);
    }
    std::vector<std::string> Lines() {
        std::lock_guard lock(logLock);
        return log;
    }
    int Count(const std::string& text) {
        int n = 0;
        // Counts lines that equal the text exactly; a line that merely contains it adds 0. Lines()
        // returns a copy, so the lock is not held during the loop.
        for (const std::string& l : Lines()) n += l == text;
        return n;
    }

    std::shared_ptr<TestSurface> surface;
    ServiceSettings settings;
    engine::sdk::SdkSystem sdk;
    std::mutex logLock;
    std::vector<std::string> log, problems;
    engine::Log::Sink previousSink;
};

}  // namespace services::test
