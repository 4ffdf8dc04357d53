/*
 * Starts the social analytics SDK and turns game moments into its events. InitFacebook has to come
 * first: until the SDK reports itself initialised, the event methods return at once, so an early
 * event is dropped and not queued. The two ad counters keep their totals in PlayerPrefs.
 */
#include "game/services/FacebookService.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/services/PlayerPrefs.h"
#include "engine/sdk/SocialAnalytics.h"
#include "game/services/ServiceSettings.h"

using engine::sdk::SocialAnalytics;

FacebookService& FacebookService::Instance() {
    static FacebookService instance;
    return instance;
}

// False gives a time scale of 0 and true gives 1, whatever the scale was before.
void FacebookService::OnHideUnity(bool isGameShown) { engine::Time::setTimeScale(isGameShown ? 1.0f : 0.0f); }

void FacebookService::InitFacebook() {
    // With the SDK already up, a repeated call only reports the activation and skips a second
    // Init.
    if (SocialAnalytics::IsInitialized()) {
        SocialAnalytics::ActivateApp();
        return;
    }
    SocialAnalytics::Init(
        ServiceSettings::Current().socialOn,
        [] {
            // The callback covers failure as well, so the state is asked again before activating.
            if (SocialAnalytics::IsInitialized())
                SocialAnalytics::ActivateApp();
            else
                engine::Log::Error("Failed to Initialize the Facebook SDK");
        },
        &FacebookService::OnHideUnity);
}

void FacebookService::StageTable(const std::string& table) {
    if (!SocialAnalytics::IsInitialized()) return;
    SocialAnalytics::LogAppEvent("qz_stage_table", {{"table_name", table}});
}

void FacebookService::StageClear(bool success, int stage) {
    if (!SocialAnalytics::IsInitialized()) return;
    SocialAnalytics::LogAppEvent("fb_mobile_level_achieved",
                                 {{"fb_content_id", "stage_clear"},
                                  {"fb_level", std::to_string(stage)},
                                  {"fb_success", success ? "success" : "failure"}});
}

void FacebookService::RewardedAdCount() {
    // This test comes before the counter is touched, so an ad that ends while the SDK is down is
    // neither sent nor counted.
    if (!SocialAnalytics::IsInitialized()) return;
    // With no entry the total reads 0, so the first call stores and sends 1 and the next one 2.
    const int count = engine::PlayerPrefs::GetInt("vb_rewardedad_count", 0) + 1;
    engine::PlayerPrefs::SetInt("vb_rewardedad_count", count);
    SocialAnalytics::LogAppEvent("vb_rewaredad_complete", {{"vb_rewardedad_count", std::to_string(count)}});
}

void FacebookService::InterstitialAdCount() {
    if (!SocialAnalytics::IsInitialized()) return;
    const int count = engine::PlayerPrefs::GetInt("vb_interstitialad_count", 0) + 1;
    engine::PlayerPrefs::SetInt("vb_interstitialad_count", count);
    SocialAnalytics::LogAppEvent("vb_interstitialad_complete",
                                 {{"vb_interstitialad_count", std::to_string(count)}});
}

void FacebookService::CheckPageView(const std::string& page) {
    if (!SocialAnalytics::IsInitialized()) return;
    SocialAnalytics::LogAppEvent("vb_page_view", {{"vb_page_name", page}});
}

void FacebookService::CheckPlayfabError(const std::string& error) {
    if (!SocialAnalytics::IsInitialized()) return;
    SocialAnalytics::LogAppEvent("vb_playfab_error", {{"vb_playfab_error", error}});
}
