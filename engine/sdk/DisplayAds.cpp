/*
 * Simulates an ad network whose loads and shows are decided by random draws against the current
 * AdSimulation. LoadAd records the request and posts a delayed task, which draws the outcome, sets
 * the loaded flag and raises an event on the SDK thread. Show spends that flag for interstitials
 * and rewarded ads and hands the ad to AdSurface, whose closing callback posts the final events
 * back to the SDK thread. Banners keep their flag and are displayed whenever they are both loaded
 * and visible. Each ad must be owned by a shared_ptr, because tasks keep it alive through
 * shared_from_this.
 */
#include "engine/sdk/DisplayAds.h"

#include "engine/input/Screen.h"
#include "engine/sdk/AdSimulation.h"
#include "engine/sdk/AdSurface.h"
#include "engine/sdk/SdkThread.h"

#include <cmath>
#include <mutex>

namespace engine::sdk {

namespace {

// Passed to AdSurface for both ShowBanner and HideBanner, so the two calls refer to the same
// banner.
constexpr const char* kNetwork = "first";

struct SdkState {
    std::mutex lock;
    DisplayAds::Received received;
};
SdkState& sdk() {
    static SdkState s;
    return s;
}

// What a finished load comes to, drawn on the SDK thread.
enum class LoadOutcome { Loaded, NoFill, Error };
// Takes up to two draws, failure first. With fail=0.1 and fill=0.5, a first draw of 0.05 is an
// Error; a first draw of 0.3 goes on to the second, where 0.4 is Loaded and 0.7 is NoFill. An
// empty unit id fails without using a draw.
LoadOutcome DrawLoad(const std::string& unitId) {
    if (unitId.empty()) return LoadOutcome::Error;
    const AdSimulation s = AdSimulation::Current();
    if (AdSimulation::Draw() < s.fail) return LoadOutcome::Error;
    return AdSimulation::Draw() < s.fill ? LoadOutcome::Loaded : LoadOutcome::NoFill;
}
AdError ErrorOf(LoadOutcome o, const std::string& unitId) {
    // Tested before the outcome, because DrawLoad reports a missing id as a plain Error and the
    // caller would otherwise get the internal error.
    if (unitId.empty()) return {1, "no ad unit id"};
    return o == LoadOutcome::NoFill ? AdError{3, "no fill"} : AdError{0, "internal error"};
}

}  // namespace

void DisplayAds::Initialize(std::function<void()> done) {
    {
        std::lock_guard lock(sdk().lock);
        // Set at once, so Initialized is already true while the callback is still waiting out the
        // latency.
        sdk().received.initialised = true;
    }
    SdkThread::Post(AdSimulation::Current().latency, [done = std::move(done)] {
        if (done) done();
    });
}

bool DisplayAds::Initialized() {
    std::lock_guard lock(sdk().lock);
    return sdk().received.initialised;
}

void DisplayAds::ExecuteOnMainThread(std::function<void()> action) {
    SdkThread::PostToMain(std::move(action));
}

void DisplayAds::SetRequestConfiguration(const RequestConfiguration& config) {
    std::lock_guard lock(sdk().lock);
    sdk().received.childDirected = config.tagForChildDirectedTreatment;
}
void DisplayAds::SetAppPauseOnBackground(bool pause) {
    std::lock_guard lock(sdk().lock);
    sdk().received.appPauseOnBackground = pause;
}
void DisplayAds::SetConsent(bool personalised) {
    std::lock_guard lock(sdk().lock);
    sdk().received.consent = personalised;
}
void DisplayAds::SetMediationConsent(bool personalised) {
    std::lock_guard lock(sdk().lock);
    sdk().received.mediationConsent = personalised;
}

DisplayAds::Received DisplayAds::received() {
    std::lock_guard lock(sdk().lock);
    // Returns a copy made under the lock, so the caller can read it while the SDK thread carries
    // on.
    return sdk().received;
}

void DisplayAds::Reset() {
    std::lock_guard lock(sdk().lock);
    sdk().received = {};
}

static void Record(const AdRequest& request) {
    std::lock_guard lock(sdk().lock);
    // Only the last few matter for a look; a long run must not grow this without end.
    if (sdk().received.requests.size() >= 64) sdk().received.requests.erase(sdk().received.requests.begin());
    sdk().received.requests.push_back(request);
}

// The density is the height over 640, rounded and at least 1, which keeps the division below from
// hitting zero on small screens. A height of 1080 gives 1.69, so density 2 and 540 dp, which falls
// in the 50 dp band and makes 100 pixels. A height of 900 gives density 1 and 900 dp, so 90
// pixels.
int SmartBannerHeight(int screenHeight) {
    const double density = std::max(1.0, std::round(screenHeight / 640.0));
    const double dp = screenHeight / density;
    const double heightDp = dp <= 400 ? 32 : dp <= 720 ? 50 : 90;
    return static_cast<int>(heightDp * density);
}

// --- interstitial -----------------------------------------------------------------------------

InterstitialAd::InterstitialAd(std::string adUnitId) : unitId_(std::move(adUnitId)) {}

void InterstitialAd::LoadAd(const AdRequest& request) {
    Record(request);
    // Numbers this load so that its task can tell whether a newer LoadAd has replaced it; only the
    // latest load draws an outcome and raises an event.
    const uint64_t gen = ++generation_;
    std::shared_ptr<InterstitialAd> self = shared_from_this();
    SdkThread::Post(AdSimulation::Current().latency, [self, gen] {
        if (self->destroyed_ || gen != self->generation_) return;
        const LoadOutcome o = DrawLoad(self->unitId_);
        if (o == LoadOutcome::Loaded) {
            // Set before the event, so a handler that asks IsLoaded gets true.
            self->loaded_ = true;
            self->OnAdLoaded.Raise();
        } else {
            self->OnAdFailedToLoad.Raise(ErrorOf(o, self->unitId_));
        }
    });
}

void InterstitialAd::Show() {
    // The exchange reads and clears the flag in one step, so two calls cannot both spend the same
    // load.
    if (destroyed_ || !loaded_.exchange(false)) return;  // shows once; nothing happens unloaded
    const AdSimulation s = AdSimulation::Current();
    // The old interstitial API has no failed-to-show event: a failing or silent ad says nothing.
    if (AdSimulation::Draw() < s.silent || AdSimulation::Draw() < s.fail) return;
    std::shared_ptr<InterstitialAd> self = shared_from_this();
    // Queued before the ad is presented, so OnAdOpening runs ahead of the OnAdClosed that the
    // surface's callback posts later.
    SdkThread::Post(0, [self] { self->OnAdOpening.Raise(); });
    AdSurface::Current().Present({kNetwork, false, s.countdown, s.autoclose, [self](bool) {
                                      SdkThread::Post(0, [self] { self->OnAdClosed.Raise(); });
                                  }});
}

void InterstitialAd::Destroy() {
    // A load still waiting sees this flag and ends without an event.
    destroyed_ = true;
    loaded_ = false;
}

// --- rewarded ---------------------------------------------------------------------------------

RewardedAd::RewardedAd(std::string adUnitId) : unitId_(std::move(adUnitId)) {}

void RewardedAd::LoadAd(const AdRequest& request) {
    Record(request);
    const uint64_t gen = ++generation_;
    std::shared_ptr<RewardedAd> self = shared_from_this();
    SdkThread::Post(AdSimulation::Current().latency, [self, gen] {
        // A load that was overtaken by a newer one ends here without drawing or raising anything.
        if (gen != self->generation_) return;
        const LoadOutcome o = DrawLoad(self->unitId_);
        if (o == LoadOutcome::Loaded) {
            self->loaded_ = true;
            self->OnAdLoaded.Raise();
        } else {
            self->OnAdFailedToLoad.Raise(ErrorOf(o, self->unitId_));
        }
    });
}

void RewardedAd::Show() {
    std::shared_ptr<RewardedAd> self = shared_from_this();
    // Unlike the interstitial, showing without a loaded ad is reported, as error 4, and posted so
    // that handlers run on the SDK thread.
    if (!loaded_.exchange(false)) {
        SdkThread::Post(0, [self] { self->OnAdFailedToShow.Raise(AdError{4, "the ad is not loaded"}); });
        return;
    }
    const AdSimulation s = AdSimulation::Current();
    // The load is already spent at this point, so a silent ad raises no event and needs a new
    // LoadAd before the next Show.
    if (AdSimulation::Draw() < s.silent) return;
    if (AdSimulation::Draw() < s.fail) {
        SdkThread::Post(0, [self] { self->OnAdFailedToShow.Raise(AdError{0, "internal error"}); });
        return;
    }
    SdkThread::Post(0, [self] { self->OnAdOpening.Raise(); });
    AdSurface::Current().Present({kNetwork, true, s.countdown, s.autoclose, [self](bool watched) {
                                      SdkThread::Post(0, [self, watched] {
                                          // Both events are raised from one task, reward first, so
                                          // a handler for the close already knows whether the
                                          // reward was earned.
                                          if (watched) self->OnUserEarnedReward.Raise(Reward{"coins", 1.0});
                                          self->OnAdClosed.Raise();
                                      });
                                  }});
}

// --- banner -----------------------------------------------------------------------------------

BannerView::BannerView(std::string adUnitId, AdSize, AdPosition) : unitId_(std::move(adUnitId)) {}

void BannerView::LoadAd(const AdRequest& request) {
    Record(request);
    std::shared_ptr<BannerView> self = shared_from_this();
    SdkThread::Post(AdSimulation::Current().latency, [self] {
        // There is no generation check here, so each of several overlapping loads reports its own
        // outcome unless the banner is destroyed.
        if (self->destroyed_) return;
        const LoadOutcome o = DrawLoad(self->unitId_);
        if (o != LoadOutcome::Loaded) {
            self->OnAdFailedToLoad.Raise(ErrorOf(o, self->unitId_));
            return;
        }
        self->loaded_ = true;
        // Displaying is left to the main thread. The flags are tested again when the action runs,
        // since Hide or Destroy may have come in between.
        SdkThread::PostToMain([self] {
            if (self->visible_ && !self->destroyed_) self->display();
        });
        self->OnAdLoaded.Raise();
    });
}

void BannerView::display() {
    AdSurface::Current().ShowBanner(kNetwork, static_cast<int>(GetHeightInPixels()));
}

void BannerView::Show() {
    visible_ = true;
    // Before a load has finished this only records the wish; the load's main-thread action then
    // displays the banner.
    if (loaded_ && !destroyed_) display();
}

void BannerView::Hide() {
    visible_ = false;
    AdSurface::Current().HideBanner(kNetwork);
}

void BannerView::Destroy() {
    destroyed_ = true;
    Hide();
}

float BannerView::GetHeightInPixels() const {
    // Worked out afresh from the current screen height on each call, so the value follows a
    // resized window.
    return loaded_ ? static_cast<float>(SmartBannerHeight(Screen::height())) : 0.0f;
}

}  // namespace engine::sdk
