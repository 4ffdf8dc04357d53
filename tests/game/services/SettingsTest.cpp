/*
 * Checks how ServiceSettings::Parse turns settings text into on/off flags, one for each service,
 * plus copied values and a list of problems. Good() supplies a document that configures every
 * service. The failure cases each edit one value in a fresh copy, dump it and parse it again, so
 * no case affects the next. The last test parses the settings file found under the assets folder,
 * so it must set the resource root before it reads.
 */
#include "game/services/ServiceSettings.h"

#include "engine/core/Resources.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

nlohmann::json Good() {
    return nlohmann::json::parse(R"({
      "ads": {"interstitialUnitId": "ca-app-pub-1234567890123456/1234567890",
              "rewardedUnitId": "ca-app-pub-1234567890123456/1234567891",
              "bannerUnitId": "ca-app-pub-1234567890123456/1234567892",
              "videoGameId": "7654321", "consentQueryHost": "https://consent.example"},
      "analytics": {"enabled": true},
      "social": {"enabled": true, "appId": "123"},
      "attribution": {"devKey": "Kq4TzWm7PxLd2HbRs8NcVe"},
      "store": {"reviewPageUrl": "https://store.example/app"}})");
}

}  // namespace

// The streamed front() is evaluated only when the expectation fails, so it never runs on an empty
// list.
TEST(ServiceSettings, GoodSettingsTurnEveryServiceOn) {
    const ServiceSettings s = ServiceSettings::Parse(Good().dump());
    EXPECT_TRUE(s.problems.empty()) << s.problems.front();
    EXPECT_TRUE(s.firstNetworkOn && s.secondNetworkOn && s.analyticsOn && s.socialOn && s.attributionOn &&
                s.storeOn);
    EXPECT_EQ(s.rewardedUnitId, "ca-app-pub-1234567890123456/1234567891");
}

TEST(ServiceSettings, AMissingOrMalformedValueTurnsOffOnlyItsServiceWithOneLine) {
    struct Case {
        const char* pointer;   // what is changed
        nlohmann::json value;  // null: removed
        bool ServiceSettings::*off;
        const char* mentions;
    };
    // A nullptr becomes a JSON null, which the loop takes as "remove this key". The other values
    // replace the original, such as eight digits where seven are wanted.
    const Case cases[] = {
        {"/ads/bannerUnitId", nullptr, &ServiceSettings::firstNetworkOn, "ads.bannerUnitId"},
        {"/ads/interstitialUnitId", "ca-app-pub-12345/1", &ServiceSettings::firstNetworkOn, "ad-unit id"},
        {"/ads/rewardedUnitId", 42, &ServiceSettings::firstNetworkOn, "ads.rewardedUnitId"},
        {"/ads/videoGameId", "12345678", &ServiceSettings::secondNetworkOn, "7 digits"},
        {"/analytics/enabled", "yes", &ServiceSettings::analyticsOn, "analytics.enabled"},
        {"/analytics", nullptr, &ServiceSettings::analyticsOn, "\"analytics\""},
        {"/social/appId", "abc", &ServiceSettings::socialOn, "social.appId"},
        {"/attribution/devKey", "short", &ServiceSettings::attributionOn, "22 letters"},
        {"/attribution/devKey", "", &ServiceSettings::attributionOn, "not set"},
        {"/store/reviewPageUrl", "market://details?id=x", &ServiceSettings::storeOn, "https"},
        {"/store", nullptr, &ServiceSettings::storeOn, "\"store\""},
    };
    for (const Case& c : cases) {
        nlohmann::json doc = Good();
        const nlohmann::json::json_pointer at(c.pointer);
        // Erasing goes through the parent because a key is removed from its containing object. For
        // "/analytics" the parent pointer is the root, so the whole section goes.
        if (c.value.is_null())
            doc[at.parent_pointer()].erase(at.back());
        else
            doc[at] = c.value;
        const ServiceSettings s = ServiceSettings::Parse(doc.dump());
        EXPECT_FALSE(s.*c.off) << c.pointer;
        // A fatal check, because the lines below index problems[0].
        ASSERT_EQ(s.problems.size(), 1u) << c.pointer;
        EXPECT_NE(s.problems[0].find(c.mentions), std::string::npos) << c.pointer << ": " << s.problems[0];
        // The bools add up as 0 or 1: six flags with one off give 5, so a neighbour switched off
        // by mistake shows here.
        int on =
            s.firstNetworkOn + s.secondNetworkOn + s.analyticsOn + s.socialOn + s.attributionOn + s.storeOn;
        EXPECT_EQ(on, 5) << c.pointer << ": the other services stay on";
        EXPECT_EQ(s.problems[0].find("1234567890123456"), std::string::npos)
            << "identifiers are never logged";
    }
    // Text that is not JSON gives a single problem, not one for each absent section, and Parse
    // does not throw.
    const ServiceSettings broken = ServiceSettings::Parse("{not json");
    EXPECT_FALSE(broken.firstNetworkOn || broken.analyticsOn || broken.storeOn);
    EXPECT_EQ(broken.problems.size(), 1u);
}

TEST(ServiceSettings, TheShippedSettingsKeepEverythingOnThisMachine) {
    engine::Resources::setRoot(SNIPER_ASSETS_DIR);
    const ServiceSettings s = ServiceSettings::Parse(engine::Resources::ReadText("config/settings", ".json"));
    EXPECT_TRUE(s.firstNetworkOn && s.secondNetworkOn && s.analyticsOn) << "the local stand-ins are served";
    EXPECT_TRUE(s.consentQueryHost.empty());
    EXPECT_FALSE(s.attributionOn) << "no key ships";
    EXPECT_FALSE(s.storeOn) << "no store page ships";
}
