#pragma once
// Stand-in of the second ad network's SDK: placements ("video", "rewardedVideo", "banner") that
// load after initialisation and again after every show, and listeners told of readiness,
// errors, starts and finishes. Listeners are held weakly and called on the SDK thread; one that
// is gone by then is skipped. Calls come from the main thread.

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine::sdk {

enum class ShowResult { Failed = 0, Skipped = 1, Finished = 2 };

class VideoAdsListener {
public:
    virtual ~VideoAdsListener() = default;
    virtual void OnVideoAdsReady(const std::string& placementId) = 0;
    virtual void OnVideoAdsDidError(const std::string& message) = 0;
    virtual void OnVideoAdsDidStart(const std::string& placementId) = 0;
    virtual void OnVideoAdsDidFinish(const std::string& placementId, ShowResult result) = 0;
};

enum class BannerPosition { BottomCenter };

class VideoAds {
public:
    static void AddListener(const std::shared_ptr<VideoAdsListener>& listener);
    static void RemoveListener(const VideoAdsListener* listener);

    // A game id is 7 digits; anything else is refused with an error to the listeners.
    static void Initialize(const std::string& gameId, bool testMode);
    static bool IsInitialized();
    static bool IsReady(const std::string& placementId);
    static void Show(const std::string& placementId);
    // The player's answer about personalised ads.
    static void SetConsent(bool personalised);

    static void SetBannerPosition(BannerPosition position);
    static void ShowBanner(const std::string& placementId);
    static void HideBanner();

    struct Received {
        bool initialiseCalled = false;
        std::optional<bool> consent;
        int shows = 0;
    };
    static Received received();
    static size_t ListenerCount();
    static void Reset();
};

}  // namespace engine::sdk
