#include "ServicesFixture.h"

#include "engine/core/Time.h"
#include "engine/platform/AppVisibility.h"
#include "engine/platform/Platform.h"
#include "engine/platform/services/PlayerPrefs.h"
#include "engine/sdk/AnalyticsLog.h"
#include "engine/sdk/AppAnalytics.h"
#include "engine/sdk/Attribution.h"
#include "engine/sdk/SocialAnalytics.h"
#include "game/services/AppsFlyerService.h"
#include "game/services/FacebookService.h"
#include "game/services/FirebaseService.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

using namespace services::test;
namespace fs = std::filesystem;

namespace {

class AnalyticsTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        // The process id keeps test processes that run side by side out of each other's files.
        dir = fs::temp_directory_path() / ("services-analytics-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        ASSERT_FALSE(engine::Platform::usePersistentDataPath(dir));
        // Preferences already in memory are dropped after the path has changed, so the counters
        // start from the empty directory and not from an earlier test.
        engine::PlayerPrefs::Unload();
        ASSERT_FALSE(engine::sdk::AnalyticsLog::Open(dir));
        engine::sdk::AppAnalytics::Reset();
        engine::sdk::SocialAnalytics::Reset();
        engine::sdk::Attribution::Reset();
        engine::AppVisibility::Reset();
        FirebaseService::Instance().ResetForTests();
        AppsFlyerService::Instance().ResetForTests();
    }
    void TearDown() override {
        engine::sdk::AnalyticsLog::Close();
        engine::sdk::SocialAnalytics::Reset();
        engine::sdk::AppAnalytics::Reset();
        engine::AppVisibility::Reset();
        engine::PlayerPrefs::Unload();
        ServicesTest::TearDown();
        fs::remove_all(dir);
    }
    void StartAnalytics() {
        FirebaseService::Instance().InitFirebase();
        FacebookService::Instance().InitFacebook();
        steps(3);
    }
    std::vector<nlohmann::json> Events() {
        // The file is read through a separate stream, so events still buffered by the log would be
        // missed without this flush.
        engine::sdk::AnalyticsLog::Flush();
        std::ifstream in(dir / engine::sdk::AnalyticsLog::kFileName);
        std::vector<nlohmann::json> out;
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
        return out;
    }
    // Returns the first match as a pointer into the caller's vector, so that vector must outlive
    // the result. A name that was not logged gives null, which callers check before use.
    const nlohmann::json* Find(const std::vector<nlohmann::json>& events, const std::string& name) {
        for (const auto& e : events)
            if (e["event"] == name) return &e;
        return nullptr;
    }
    fs::path dir;
};

}  // namespace

TEST_F(AnalyticsTest, AStageWonAtRank12IsRecordedByBothServicesWithItsParameters) {
    StartAnalytics();
    ASSERT_TRUE(FirebaseService::Instance().firebaseReady);
    FirebaseService::Instance().AnalyticsStageStart(12);
    FirebaseService::Instance().AnalyticsStageClear(true, 12);
    FacebookService::Instance().StageClear(true, 12);
    FirebaseService::Instance().AnalyticsStageClear(false, 13);
    const auto events = Events();

    const auto* start = Find(events, engine::sdk::AppAnalytics::EventLevelStart);
    ASSERT_TRUE(start);
    EXPECT_EQ((*start)["params"], (nlohmann::json{{"Stage", 12}}));
    std::vector<nlohmann::json> ends;
    for (const auto& e : events)
        if (e["event"] == engine::sdk::AppAnalytics::EventLevelEnd) ends.push_back(e["params"]);
    // The outcome picks the parameter's name and the stage is its value: a win at 12 gives success
    // 12, a loss at 13 gives failure 13.
    EXPECT_EQ(ends, (std::vector<nlohmann::json>{{{"success", 12}}, {{"failure", 13}}}));
    const auto* social = Find(events, "fb_mobile_level_achieved");
    ASSERT_TRUE(social);
    EXPECT_EQ((*social)["sdk"], "social");
    // The social event carries the level as the text "12", where the app event above has the
    // number 12.
    EXPECT_EQ(
        (*social)["params"],
        (nlohmann::json{{"fb_content_id", "stage_clear"}, {"fb_level", "12"}, {"fb_success", "success"}}));
}

TEST_F(AnalyticsTest, CountersStartAtOneAndEventsBeforeTheSdkIsReadyWaitForIt) {
    FirebaseService& fb = FirebaseService::Instance();
    fb.AnalyticsStageStart(1);  // a stage started directly: the SDK is not up yet
    // Takes number 1 although the event cannot be sent yet. The two calls after the start take 2
    // and 3, so the log shows 1, 2, 3 with no gap.
    fb.AnalyticsBonusWeaponCounter();
    StartAnalytics();
    fb.AnalyticsBonusWeaponCounter();
    fb.AnalyticsBonusWeaponCounter();
    std::vector<std::string> order;
    std::vector<int> counts;
    for (const auto& e : Events()) {
        if (e["sdk"] == "app") order.push_back(e["event"]);
        if (e["event"] == "bonus_weapon") counts.push_back(e["params"]["Count"]);
    }
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(order.front(), engine::sdk::AppAnalytics::EventLevelStart) << "sent in the order asked";
    // The preference holds the next number to send, not the number sent: three events leave 4.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("qz_bonus_weapon_counter", 0), 4);
}

TEST_F(AnalyticsTest, WithoutAnalyticsConfiguredNothingIsSentAndTheReasonIsLogged) {
    settings.analyticsOn = false;
    settings.socialOn = false;
    FirebaseService::Instance().AnalyticsStageStart(1);  // waits, then is dropped with the SDK
    StartAnalytics();
    FirebaseService::Instance().AnalyticsStageStart(1);
    FirebaseService::Instance().AnalyticsGold2XCounter();
    FacebookService::Instance().StageClear(true, 1);
    EXPECT_TRUE(Events().empty());
    EXPECT_EQ(FirebaseService::Instance().WaitingCount(), 0u)
        << "nothing waits for an SDK that is not coming";
    // One call was made, so the stored next number went from 1 to 2 although no event was sent.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("qz_gold2x_counter", 0), 2) << "counters still advance";
    EXPECT_EQ(Count("Could not resolve all Firebase dependencies: UnavailableDisabled"), 1);
    EXPECT_EQ(Count("Failed to Initialize the Facebook SDK"), 1);
}

TEST_F(AnalyticsTest, TheGameStopsWhileHiddenAndGoesOnWhenShown) {
    StartAnalytics();
    // No frame runs between the change and the check, so the time scale has to follow visibility
    // immediately.
    engine::AppVisibility::SetVisible(false);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    engine::AppVisibility::SetVisible(true);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(AnalyticsTest, AttributionStartsOnceAndNeverLogsItsKey) {
    const std::string key = "Kq4TzWm7PxLd2HbRs8NcVe";
    settings.attributionDevKey = key;
    settings.attributionOn = true;
    AppsFlyerService::Instance().InitAppsFlyer();
    // The second call must neither start the SDK again nor log another start. The loop below then
    // searches each captured line for the whole key.
    AppsFlyerService::Instance().InitAppsFlyer();
    EXPECT_EQ(engine::sdk::Attribution::StartCount(), 1);
    EXPECT_EQ(Count("attribution: started"), 1);
    for (const std::string& line : Lines()) EXPECT_EQ(line.find(key), std::string::npos) << line;
}
