/*
 * Simulates an ad network whose placements are loaded, shown and loaded again, with latency and
 * chances taken from AdSimulation. Initialize starts a load for each placement; a successful load
 * marks it ready and tells the listeners; Show uses that readiness up and, unless the simulation
 * keeps silent, leads to a finish report. One mutex guards the shared state, and listeners are
 * called outside it, from tasks on the SDK thread.
 */
#include "engine/sdk/VideoAds.h"

#include "engine/input/Screen.h"
#include "engine/sdk/AdSimulation.h"
#include "engine/sdk/AdSurface.h"
#include "engine/sdk/DisplayAds.h"
#include "engine/sdk/SdkThread.h"

#include <algorithm>
#include <map>
#include <mutex>

namespace engine::sdk {

namespace {

constexpr const char* kNetwork = "second";
const char* const kPlacements[] = {"video", "rewardedVideo", "banner"};

struct State {
    std::mutex lock;
    std::vector<std::weak_ptr<VideoAdsListener>> listeners;
    std::map<std::string, bool> ready;
    bool initialised = false;
    uint64_t generation = 0;  // bumped by Reset, so work of an old session is dropped
    VideoAds::Received received;
};
State& state() {
    static State s;
    return s;
}

// Takes a snapshot of strong pointers under the lock. The listeners stay alive while they are
// being called, and may call back into VideoAds, which would deadlock if the non-recursive mutex
// were still held. One removed after the snapshot still gets that event.
std::vector<std::shared_ptr<VideoAdsListener>> Listeners() {
    std::lock_guard lock(state().lock);
    std::vector<std::shared_ptr<VideoAdsListener>> out;
    for (auto& w : state().listeners)
        if (auto l = w.lock()) out.push_back(std::move(l));
    return out;
}

template <class F>
void Tell(F f) {
    for (auto& l : Listeners()) f(*l);
}

bool Current(uint64_t gen) {
    std::lock_guard lock(state().lock);
    return gen == state().generation;
}

// On the SDK thread after the latency: the placement becomes ready, or stays not ready.
void LoadPlacement(const std::string& placement) {
    // Captured when the load is posted, so a load still waiting when Reset runs finds a different
    // number and ends without effect.
    uint64_t gen = 0;
    {
        std::lock_guard lock(state().lock);
        gen = state().generation;
    }
    SdkThread::Post(AdSimulation::Current().latency, [placement, gen] {
        if (!Current(gen)) return;
        const AdSimulation s = AdSimulation::Current();
        // Failure is drawn before fill, so the fill rate applies only to loads that did not fail.
        // A failure is reported to the listeners; a missing fill tells them nothing.
        if (AdSimulation::Draw() < s.fail) {
            Tell([&](VideoAdsListener& l) {
                l.OnVideoAdsDidError("the placement " + placement + " failed to load");
            });
            return;
        }
        if (AdSimulation::Draw() >= s.fill) return;  // no fill: stays not ready
        {
            std::lock_guard lock(state().lock);
            state().ready[placement] = true;
        }
        // Told after the flag is set and the lock released, so a listener that calls IsReady from
        // here gets true.
        Tell([&](VideoAdsListener& l) { l.OnVideoAdsReady(placement); });
    });
}

}  // namespace

void VideoAds::AddListener(const std::shared_ptr<VideoAdsListener>& listener) {
    if (!listener) return;
    std::lock_guard lock(state().lock);
    for (auto& w : state().listeners)
        if (w.lock() == listener) return;
    state().listeners.push_back(listener);
}

// Also sweeps out entries whose listener is gone. That covers a listener calling this from its own
// destructor, when its weak pointer can no longer be locked.
void VideoAds::RemoveListener(const VideoAdsListener* listener) {
    std::lock_guard lock(state().lock);
    auto& ls = state().listeners;
    ls.erase(std::remove_if(ls.begin(), ls.end(),
                            [&](const std::weak_ptr<VideoAdsListener>& w) {
                                auto l = w.lock();
                                return !l || l.get() == listener;
                            }),
             ls.end());
}

void VideoAds::Initialize(const std::string& gameId, bool) {
    // "1234567" passes; "123456" and "12345a7" do not. A refused id still counts as a call in
    // `received`, and does not undo an earlier successful initialisation.
    const bool valid = gameId.size() == 7 &&
                       std::all_of(gameId.begin(), gameId.end(), [](char c) { return c >= '0' && c <= '9'; });
    {
        std::lock_guard lock(state().lock);
        state().received.initialiseCalled = true;
        if (valid) state().initialised = true;
    }
    if (!valid) {
        SdkThread::Post(0, [] {
            Tell([](VideoAdsListener& l) { l.OnVideoAdsDidError("the game id is not 7 digits"); });
        });
        return;
    }
    for (const char* p : kPlacements) LoadPlacement(p);
}

bool VideoAds::IsInitialized() {
    std::lock_guard lock(state().lock);
    return state().initialised;
}

bool VideoAds::IsReady(const std::string& placementId) {
    std::lock_guard lock(state().lock);
    // find rather than [], so asking about an unknown placement adds no entry.
    auto it = state().ready.find(placementId);
    return state().initialised && it != state().ready.end() && it->second;
}

void VideoAds::Show(const std::string& placementId) {
    bool wasReady = false;
    {
        std::lock_guard lock(state().lock);
        // Readiness is read and used up under one lock, so a second Show before the next load
        // fails. The flag is cleared even when the video then fails to show.
        wasReady = state().initialised && state().ready[placementId];
        state().ready[placementId] = false;
        ++state().received.shows;
    }
    if (!wasReady) {
        SdkThread::Post(0, [placementId] {
            Tell([&](VideoAdsListener& l) { l.OnVideoAdsDidFinish(placementId, ShowResult::Failed); });
        });
        return;
    }
    const AdSimulation s = AdSimulation::Current();
    // Plays a network that never answers: no start, no finish and no new load.
    if (AdSimulation::Draw() < s.silent) return;
    if (AdSimulation::Draw() < s.fail) {
        SdkThread::Post(0, [placementId] {
            Tell([&](VideoAdsListener& l) { l.OnVideoAdsDidError("the video could not be shown"); });
            Tell([&](VideoAdsListener& l) { l.OnVideoAdsDidFinish(placementId, ShowResult::Failed); });
        });
        LoadPlacement(placementId);
        return;
    }
    SdkThread::Post(0,
                    [placementId] { Tell([&](VideoAdsListener& l) { l.OnVideoAdsDidStart(placementId); }); });
    // The placement's name alone decides this; any other placement is presented as an
    // interstitial, which can't be closed early.
    const bool rewarded = placementId == "rewardedVideo";
    AdSurface::Current().Present(
        {kNetwork, rewarded, s.countdown, s.autoclose, [placementId](bool watched) {
             // The presenter calls back wherever the ad was closed, so the result is posted to
             // reach listeners on the SDK thread.
             SdkThread::Post(0, [placementId, watched] {
                 const ShowResult r = watched ? ShowResult::Finished : ShowResult::Skipped;
                 Tell([&](VideoAdsListener& l) { l.OnVideoAdsDidFinish(placementId, r); });
             });
             LoadPlacement(placementId);
         }});
}

void VideoAds::SetConsent(bool personalised) {
    std::lock_guard lock(state().lock);
    state().received.consent = personalised;
}

void VideoAds::SetBannerPosition(BannerPosition) {}

void VideoAds::ShowBanner(const std::string& placementId) {
    // A banner needs a loaded placement, but unlike Show it does not use the readiness up.
    if (!IsReady(placementId)) return;
    AdSurface::Current().ShowBanner(kNetwork, SmartBannerHeight(Screen::height()));
}

void VideoAds::HideBanner() { AdSurface::Current().HideBanner(kNetwork); }

VideoAds::Received VideoAds::received() {
    std::lock_guard lock(state().lock);
    return state().received;
}

size_t VideoAds::ListenerCount() {
    std::lock_guard lock(state().lock);
    size_t n = 0;
    for (auto& w : state().listeners) n += w.expired() ? 0 : 1;
    return n;
}

void VideoAds::Reset() {
    std::lock_guard lock(state().lock);
    state().listeners.clear();
    state().ready.clear();
    state().initialised = false;
    state().received = {};
    // Counted up rather than set back to 0, since a repeated number would let tasks from an
    // earlier session pass as current.
    ++state().generation;
}

}  // namespace engine::sdk
