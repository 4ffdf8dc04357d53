/*
 * Chooses which network serves each ad request and hands the ad to a workflow. InitAdType and
 * InitVideoAds enter their networks in the three lists, and the order of those calls sets the
 * first preference. A show request stamps the time, looks for the first ready network, queues its
 * workflow with the caller's callback and rotates the list; when nothing can be shown, the
 * callback runs straight away. The banner does not rotate: it is served by AdMob alone, and a
 * request made too early is remembered for InitAdType.
 */
#include "game/services/AdTypeService.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Screen.h"
#include "engine/platform/Http.h"
#include "engine/platform/services/SafeArea.h"
#include "engine/sdk/DisplayAds.h"
#include "engine/sdk/VideoAds.h"
#include "game/services/AdMobService.h"
#include "game/services/DebugTestService.h"
#include "game/services/ServiceManager.h"
#include "game/services/ServiceSettings.h"
#include "game/services/VideoAdsService.h"
#include "game/services/WorkflowManager.h"
#include "game/services/Workflows.h"

#include <algorithm>

namespace {
// The notice and the cool time source live in function-local statics, so they are built on first
// use and can be joined at any point of start-up. Being outside the instance, they also survive
// ResetForTests.
std::function<void()>& Notice() {
    static std::function<void()> n;
    return n;
}
std::function<float()>& CoolTimeSource() {
    static std::function<float()> s;
    return s;
}
}  // namespace

AdTypeService& AdTypeService::Instance() {
    static AdTypeService instance;
    return instance;
}

std::string AdTypeService::EU_QUERY_URL() const {
    std::string host = ServiceSettings::Current().consentQueryHost;
    if (host.empty()) return {};
    while (!host.empty() && host.back() == '/') host.pop_back();
    return host + EU_QUERY_PATH;
}

// A network already in a list is skipped, because a duplicate would give it two turns in each
// rotation.
void AdTypeService::AddAdTypeToList(AdType t) {
    for (auto* list : {&interstitialList, &rewardedList, &bannerList})
        if (std::find(list->begin(), list->end(), t) == list->end()) list->push_back(t);
}

void AdTypeService::InitAdType() {
    AdMobService& admob = AdMobService::Instance();
    if (!admob.AdMobInitialized()) {
        // The network is listed before it starts up. This does no harm to requests, since a
        // network without a loaded ad is passed over, and ShowBanner below needs the entry.
        AddAdTypeToList(AdType::GoogleAdMob);
        admob.InitAdMob();
        // A stage that started before the network was up (the consent screen was open) still
        // gets the banner it asked for.
        if (bannerWanted_) ShowBanner();
    }
    const std::string url = EU_QUERY_URL();
    if (url.empty()) return;  // no host configured: nothing to ask
    // An exception thrown while starting the query is logged and goes no further, so it cannot
    // stop the start-up.
    try {
        engine::HttpRequest request;
        request.url = url;
        request.maxBytes = 64 * 1024;
        // The answer may come on a worker thread; it is looked at and changes nothing.
        engine::Http::Get(request, [](const engine::HttpResult& result) {
            if (!result.ok || result.body.empty()) return;
            const bool inEea = !(result.body.find("is_request_in_eea_or_unknown") != std::string::npos &&
                                 result.body.find("false") != std::string::npos);
            (void)inEea;
        });
    } catch (const std::exception& e) {
        engine::Log::Exception(e);
    }
}

void AdTypeService::InitVideoAds() {
    VideoAdsService& video = VideoAdsService::Instance();
    if (video.VideoAdsInitialized()) return;
    AddAdTypeToList(AdType::VideoAds);
    video.InitVideoAds();
}

void AdTypeService::ResetAdCoolTime() {
    // Without a source the present value stays, which is 60 seconds in a fresh instance.
    if (CoolTimeSource()) AdCoolTime = CoolTimeSource()();
}

bool AdTypeService::AdCoolTimeComplete() const {
    // The comparison is strict: after a request at 100 s with a cool time of 60, this is false at
    // 160 s and true just after. AdViewTiem starts at zero, so the first 60 seconds of a run count
    // as cooling too.
    return AdViewTiem + AdCoolTime < engine::Time::realtimeSinceStartup();
}

bool AdTypeService::IsInterstitialReady(AdType t) const {
    if (t == AdType::VideoAds) return engine::sdk::VideoAds::IsReady(VideoAdsService::placementInterstitial);
    if (t == AdType::GoogleAdMob) {
        const auto& ad = AdMobService::Instance().InterstitialLoaded();
        return ad && ad->IsLoaded();
    }
    return false;
}

bool AdTypeService::IsRewardedReady(AdType t) const {
    if (t == AdType::VideoAds) return engine::sdk::VideoAds::IsReady(VideoAdsService::placementRewarded);
    if (t == AdType::GoogleAdMob) {
        const auto& ad = AdMobService::Instance().RewardedLoaded();
        return ad && ad->IsLoaded();
    }
    return false;
}

// List order is the priority. NotReady covers both an empty list and networks that have nothing
// loaded.
AdTypeService::AdType AdTypeService::FindInterstitialAdReady() const {
    for (AdType t : interstitialList)
        if (IsInterstitialReady(t)) return t;
    return AdType::NotReady;
}

AdTypeService::AdType AdTypeService::FindRewardedAdReady() const {
    for (AdType t : rewardedList)
        if (IsRewardedReady(t)) return t;
    return AdType::NotReady;
}

// With AdMob and VideoAds in that order, showing AdMob leaves VideoAds first. The others keep
// their relative order, and a type that is not listed changes nothing.
void AdTypeService::MoveToBack(std::vector<AdType>& list, AdType t) {
    auto it = std::find(list.begin(), list.end(), t);
    if (it == list.end()) return;
    list.erase(it);
    list.push_back(t);
}

// The cool time is not checked here; a caller that wants it must ask AdCoolTimeComplete first. The
// time is stamped even if no ad turns out to be available.
void AdTypeService::ShowInterstitialAd(DelegateFunc::call result_callback) {
    AdViewTiem = engine::Time::realtimeSinceStartup();
    if (DebugTestService::Instance().adsActive) {
        const AdType t = FindInterstitialAdReady();
        WorkflowManager* manager = WorkflowManager::Instance();
        if (t != AdType::NotReady && manager) {
            if (t == AdType::VideoAds)
                manager->Add(std::make_shared<VideoInterstitialWorkflow>(std::move(result_callback)), true);
            else
                manager->Add(std::make_shared<InterstitialAdWorkflow>(std::move(result_callback)), true);
            // Rotation happens only once a workflow is queued, so a network that was not ready
            // keeps its place.
            MoveToBack(interstitialList, t);
            return;
        }
    }
    // Reached with ads switched off, no ad ready or no manager. The callback has not been moved
    // from on this path, and calling it lets the caller's flow continue.
    if (result_callback) result_callback();
}

void AdTypeService::ShowRewardedAd(call_RewardReaction result_callback, const std::string&) {
    AdViewTiem = engine::Time::realtimeSinceStartup();
    if (!DebugTestService::Instance().adsActive) {
        // The tester's stand-in for watching: the reward is granted at once.
        engine::Log::Message("Reward AD View");
        if (result_callback) result_callback(RewardReaction::RewardReaction_Rewarded);
        return;
    }
    const AdType t = FindRewardedAdReady();
    WorkflowManager* manager = WorkflowManager::Instance();
    if (t != AdType::NotReady && manager) {
        if (t == AdType::VideoAds)
            manager->Add(std::make_shared<VideoRewardedWorkflow>(std::move(result_callback)), true);
        else
            manager->Add(std::make_shared<RewardedAdWorkflow>(std::move(result_callback)), true);
        MoveToBack(rewardedList, t);
        return;
    }
    // Finished rather than Rewarded tells the caller that no reward was earned. The notice comes
    // after the callback, so it appears on top of whatever state the callback leaves.
    if (result_callback) result_callback(RewardReaction::RewardReaction_Finished);
    ShowAdIsNotReady();
}

void AdTypeService::ShowBanner() {
    HideBanner();
    if (!DebugTestService::Instance().adsActive) return;
    // The wish is recorded before the list is checked, so a call made ahead of InitAdType is
    // repeated there once AdMob is listed.
    bannerWanted_ = true;
    if (std::find(bannerList.begin(), bannerList.end(), AdType::GoogleAdMob) == bannerList.end()) return;
    currentBanner = AdType::GoogleAdMob;
    AdMobService::Instance().ShowBanner();
}

void AdTypeService::HideBanner() {
    AdMobService::Instance().HideBanner();
    VideoAdsService::Instance().HideBanner();
}

void AdTypeService::ShowBannerGuard() {
    engine::GameObject* guard = engine::GameObject::Find("BannerGuard");
    // Only the first child is switched on, and a scene without a guard, or with a childless one,
    // is left alone.
    if (!guard || guard->transform()->childCount() == 0) return;
    guard->transform()->GetChild(0)->gameObject()->SetActive(true);
}

float AdTypeService::GetBottomPosition() const {
    float h = 0.0f;
    if (currentBanner == AdType::GoogleAdMob)
        h = AdMobService::Instance().GetBannerHeight();
    else if (currentBanner == AdType::VideoAds)
        h = 90.0f;
    const float device = ServiceManager::GetDeviceHieght();
    // The banner height is converted from device to screen pixels: 100 on a 960-high device with a
    // 1920-high screen gives 200, and a safe area starting at 34 makes the result 234. A device
    // height of zero or less skips the scaling and avoids the division.
    const float scaled = device > 0.0f ? h * static_cast<float>(engine::Screen::height()) / device : h;
    return scaled + engine::SafeArea::Get().y;
}

void AdTypeService::SetConsent(bool personalised) {
    // The answer is kept as well as forwarded, because InitAdMob reads it back through
    // ConsentGiven when it starts the network.
    consent_ = personalised;
    engine::sdk::DisplayAds::SetConsent(personalised);
    engine::sdk::DisplayAds::SetMediationConsent(personalised);
    engine::sdk::VideoAds::SetConsent(personalised);
}

void AdTypeService::SetAdNotReadyNotice(std::function<void()> notice) { Notice() = std::move(notice); }

void AdTypeService::ShowAdIsNotReady() {
    if (Notice()) Notice()();
}

void AdTypeService::SetCoolTimeSource(std::function<float()> source) { CoolTimeSource() = std::move(source); }

void AdTypeService::ResetForTests() { *this = AdTypeService(); }
