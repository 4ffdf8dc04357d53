#pragma once
// Stand-in of the first ad network's SDK: interstitials, rewarded ads and a bottom banner, with
// the network's consent and request settings. Loads draw their outcome from AdSimulation after
// its latency; every event is raised on the SDK thread (SdkThread), never on the main thread,
// as the real SDK does. Show, Hide and the queries are called from the main thread.
//
// What the network was told (consent, request settings, each ad request) is kept for a look by
// tests: nothing leaves the machine.

#include "engine/sdk/SdkEvent.h"

#include <atomic>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine::sdk {

struct AdError {
    int code = 0;
    std::string message;
};

struct Reward {
    std::string type;
    double amount = 0.0;
};

// What a request carries. Deliberately no personal data fields (age, gender, birthday).
struct AdRequest {
    std::vector<std::string> testDevices;
    std::vector<std::string> keywords;
    std::map<std::string, std::string> extras;
    std::optional<bool> tagForChildDirectedTreatment;
};

enum class ChildDirectedTag { Unspecified = -1, False = 0, True = 1 };

struct RequestConfiguration {
    ChildDirectedTag tagForChildDirectedTreatment = ChildDirectedTag::Unspecified;
};

class DisplayAds {
public:
    // Initialises the SDK; `done` runs on the SDK thread once it is up.
    static void Initialize(std::function<void()> done);
    static bool Initialized();
    // The SDK's main-thread executor: runs `action` at the start of the next frame.
    static void ExecuteOnMainThread(std::function<void()> action);

    static void SetRequestConfiguration(const RequestConfiguration& config);
    // Whether the app keeps running while an ad covers it (a phone-only setting; kept).
    static void SetAppPauseOnBackground(bool pause);
    // The player's answer about personalised ads, for this network and for its mediation
    // adapter of the second network.
    static void SetConsent(bool personalised);
    static void SetMediationConsent(bool personalised);

    // What the SDK was told so far (tests).
    struct Received {
        bool initialised = false;
        std::optional<bool> consent;
        std::optional<bool> mediationConsent;
        std::optional<bool> appPauseOnBackground;
        std::optional<ChildDirectedTag> childDirected;
        std::vector<AdRequest> requests;
    };
    static Received received();
    // Back to a fresh SDK (tests).
    static void Reset();
};

// Smart-banner height in pixels for a screen of `screenHeight` pixels.
int SmartBannerHeight(int screenHeight);

class InterstitialAd : public std::enable_shared_from_this<InterstitialAd> {
public:
    explicit InterstitialAd(std::string adUnitId);
    void LoadAd(const AdRequest& request);
    bool IsLoaded() const { return loaded_.load(); }
    void Show();
    void Destroy();
    const std::string& adUnitId() const { return unitId_; }

    SdkEvent<> OnAdLoaded;
    SdkEvent<AdError> OnAdFailedToLoad;
    SdkEvent<> OnAdOpening;
    SdkEvent<> OnAdClosed;
    SdkEvent<> OnAdLeavingApplication;

private:
    std::string unitId_;
    std::atomic<bool> loaded_{false};
    std::atomic<bool> destroyed_{false};
    std::atomic<uint64_t> generation_{0};
};

class RewardedAd : public std::enable_shared_from_this<RewardedAd> {
public:
    explicit RewardedAd(std::string adUnitId);
    void LoadAd(const AdRequest& request);
    bool IsLoaded() const { return loaded_.load(); }
    void Show();
    const std::string& adUnitId() const { return unitId_; }

    SdkEvent<> OnAdLoaded;
    SdkEvent<AdError> OnAdFailedToLoad;
    SdkEvent<> OnAdOpening;
    SdkEvent<AdError> OnAdFailedToShow;
    SdkEvent<Reward> OnUserEarnedReward;
    SdkEvent<> OnAdClosed;

private:
    std::string unitId_;
    std::atomic<bool> loaded_{false};
    std::atomic<uint64_t> generation_{0};
};

enum class AdSize { SmartBanner };
enum class AdPosition { Bottom };

class BannerView : public std::enable_shared_from_this<BannerView> {
public:
    BannerView(std::string adUnitId, AdSize size, AdPosition position);
    void LoadAd(const AdRequest& request);
    void Show();
    void Hide();
    void Destroy();
    // Height of the banner on screen in pixels; 0 until an ad has loaded.
    float GetHeightInPixels() const;
    bool IsLoaded() const { return loaded_.load(); }
    bool Visible() const { return visible_.load(); }

    SdkEvent<> OnAdLoaded;
    SdkEvent<AdError> OnAdFailedToLoad;

private:
    void display();
    std::string unitId_;
    std::atomic<bool> loaded_{false};
    std::atomic<bool> visible_{true};  // a banner shows as soon as it loads
    std::atomic<bool> destroyed_{false};
};

}  // namespace engine::sdk
