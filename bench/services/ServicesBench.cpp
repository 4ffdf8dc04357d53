// The main thread's share of the services: asking for an ad (network lookup, workflow, the
// SDK's show) and sending one analytics event (building its line and handing it to the SDK
// thread, which writes it). Run on one core: taskset -c 2 build/release/bench/services/services_bench

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/sdk/AdSimulation.h"
#include "engine/sdk/AdSurface.h"
#include "engine/sdk/AnalyticsLog.h"
#include "engine/sdk/AppAnalytics.h"
#include "engine/sdk/SdkSystem.h"
#include "engine/sdk/SdkThread.h"
#include "game/common/InUpdateEventExecutor.h"
#include "game/services/AdMobService.h"
#include "game/services/AdTypeService.h"
#include "game/services/FirebaseService.h"
#include "game/services/ServiceSettings.h"
#include "game/services/WorkflowManager.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

namespace {

// Ads stay up until the benchmark closes them; closing is not part of the measured request.
class HeldSurface final : public engine::sdk::AdSurface {
public:
    void Present(engine::sdk::FullScreenAd ad) override { held.push_back(std::move(ad)); }
    void ShowBanner(const std::string&, int) override {}
    void HideBanner(const std::string&) override {}
    bool Presenting() const override { return !held.empty(); }
    std::vector<engine::sdk::FullScreenAd> held;
};

ServiceSettings Settings() {
    ServiceSettings s;
    s.interstitialUnitId = "ca-app-pub-0000000000000000/0000000001";
    s.rewardedUnitId = "ca-app-pub-0000000000000000/0000000002";
    s.bannerUnitId = "ca-app-pub-0000000000000000/0000000003";
    s.firstNetworkOn = true;
    s.analyticsOn = true;
    return s;
}

struct Setup {
    Setup() {
        engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
        static const ServiceSettings settings = Settings();
        ServiceSettings::SetForTests(&settings);
        engine::sdk::AdSimulation sim;
        sim.latency = 0.0;
        sim.countdown = 0.0;
        engine::sdk::AdSimulation::SetCurrent(sim);
        engine::sdk::AdSurface::Install(surface);
        InUpdateEventExecutor::Initialize();
        engine::World::instance().addSystem(&sdk);
    }
    void frame() {
        engine::World::instance().RunFrame(1.0 / 60.0);
        engine::sdk::SdkThread::WaitIdle();
    }
    std::shared_ptr<HeldSurface> surface = std::make_shared<HeldSurface>();
    engine::sdk::SdkSystem sdk;
};

Setup& setup() {
    static Setup s;
    return s;
}

void BM_InterstitialRequest(benchmark::State& state) {
    Setup& s = setup();
    AdTypeService& ads = AdTypeService::Instance();
    ads.InitAdType();
    for (int i = 0; i < 5; ++i) s.frame();
    int done = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A loaded ad for this request, and nothing left of the last one.
        s.surface->held.clear();
        WorkflowManager::Instance()->Clear();
        s.frame();
        if (!AdMobService::Instance().IsInterstitialReady()) {
            AdMobService::Instance().RequestInterstitial();
            s.frame();
            s.frame();
        }
        state.ResumeTiming();
        ads.ShowInterstitialAd([&done] { ++done; });
        state.PauseTiming();
        s.surface->held.clear();  // the ad is never closed: the old object is replaced below
        AdMobService::Instance().RequestInterstitial();
        s.frame();
        s.frame();
        state.ResumeTiming();
    }
    benchmark::DoNotOptimize(done);
}
BENCHMARK(BM_InterstitialRequest)->Unit(benchmark::kMicrosecond);

void BM_AnalyticsEvent(benchmark::State& state) {
    Setup& s = setup();
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("services-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    engine::sdk::AnalyticsLog::Open(dir);
    FirebaseService& fb = FirebaseService::Instance();
    fb.InitFirebase();
    for (int i = 0; i < 5; ++i) s.frame();
    int stage = 0;
    for (auto _ : state) {
        fb.AnalyticsStageStart(++stage);
        if ((stage & 1023) == 0) {  // keep the SDK thread's queue short, off the clock
            state.PauseTiming();
            engine::sdk::AnalyticsLog::Flush();
            state.ResumeTiming();
        }
    }
    engine::sdk::AnalyticsLog::Close();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_AnalyticsEvent)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
