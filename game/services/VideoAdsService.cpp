/*
 * Starts the second ad network at most once and passes banner calls on to its SDK. InitVideoAds
 * hands over the consent and the listener before Initialize, so both are in place when the SDK
 * starts.
 */
#include "game/services/VideoAdsService.h"

#include "game/services/AdTypeService.h"
#include "game/services/DebugTestService.h"
#include "game/services/ServiceSettings.h"

namespace {
// The SDK holds its listeners weakly; the service lives for the run.
std::shared_ptr<VideoAdsService> Shared() {
    // The deleter does nothing because the object is a static owned by Instance().
    static std::shared_ptr<VideoAdsService> s(&VideoAdsService::Instance(), [](VideoAdsService*) {});
    return s;
}
}  // namespace

VideoAdsService& VideoAdsService::Instance() {
    static VideoAdsService instance;
    return instance;
}

void VideoAdsService::InitVideoAds() {
    if (!initVideoAds) return;
    // The flag drops before the settings are tested, so VideoAdsInitialized() means that a start
    // was tried, even with the network off.
    initVideoAds = false;
    const ServiceSettings& settings = ServiceSettings::Current();
    if (!settings.secondNetworkOn) return;  // ServiceSettings has said why
    engine::sdk::VideoAds::SetConsent(AdTypeService::Instance().ConsentGiven());
    engine::sdk::VideoAds::AddListener(Shared());
    engine::sdk::VideoAds::Initialize(settings.videoGameId, DebugTestService::Instance().isTest);
}

void VideoAdsService::ShowBanner() {
    if (!engine::sdk::VideoAds::IsInitialized()) return;
    engine::sdk::VideoAds::SetBannerPosition(engine::sdk::BannerPosition::BottomCenter);
    engine::sdk::VideoAds::ShowBanner(placementBanner);
    AdTypeService::Instance().ShowBannerGuard();
}

void VideoAdsService::HideBanner() { engine::sdk::VideoAds::HideBanner(); }
