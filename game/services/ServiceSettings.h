#pragma once
// The services' part of assets/config/settings.json: hosts, ad-unit and game identifiers, the
// attribution key and the store page. Read once; a missing or malformed value turns off only
// the service concerned, with one logged line naming the value. Identifiers and keys are never
// logged.

#include <string>
#include <string_view>
#include <vector>

struct ServiceSettings {
    // First ad network: ad units of the form "ca-app-pub-" + 16 digits + "/" + 10 digits.
    std::string interstitialUnitId, rewardedUnitId, bannerUnitId;
    bool firstNetworkOn = false;
    // Second ad network: a 7-digit game id.
    std::string videoGameId;
    bool secondNetworkOn = false;
    // Host of the first network's consent-region query; empty: no query.
    std::string consentQueryHost;
    bool analyticsOn = false;
    bool socialOn = false;
    std::string socialAppId;
    // 22 letters and digits; empty: attribution is off.
    std::string attributionDevKey;
    bool attributionOn = false;
    // The store page the review falls back to (https); empty: no fallback.
    std::string storeReviewUrl;
    bool storeOn = false;

    // What was wrong, one line per service turned off (also logged by Current()).
    std::vector<std::string> problems;

    static ServiceSettings Parse(std::string_view json);
    // The shipped settings, read and logged on first use.
    static const ServiceSettings& Current();
    // Tests: use these instead of the file (nullptr: read the file again on next use).
    static void SetForTests(const ServiceSettings* settings);

    static bool IsAdUnitId(std::string_view id);
    static bool IsVideoGameId(std::string_view id);
    static bool IsAttributionKey(std::string_view key);
};
