/*
 * Logs social events once an enabled Init has completed on the SDK thread; until then ActivateApp
 * and LogAppEvent drop what they are given. Init also registers the hide-game callback with
 * AppVisibility, and Reset removes it.
 */
#include "engine/sdk/SocialAnalytics.h"

#include "engine/platform/AppVisibility.h"
#include "engine/sdk/AnalyticsLog.h"
#include "engine/sdk/SdkThread.h"

#include <atomic>
#include <mutex>

namespace engine::sdk {

namespace {
std::atomic<bool> initialised{false};
std::mutex lock;
// Zero means no listener is registered.
int visibilityListener = 0;
}  // namespace

bool SocialAnalytics::IsInitialized() { return initialised; }

void SocialAnalytics::Init(bool enabled, std::function<void()> onInitComplete,
                           std::function<void(bool)> onHideGame) {
    if (enabled && onHideGame) {
        std::lock_guard l(lock);
        // Removes the previous callback first, so repeated Init calls leave at most one registered
        // here.
        if (visibilityListener) AppVisibility::RemoveListener(visibilityListener);
        visibilityListener = AppVisibility::AddListener(std::move(onHideGame));
    }
    // The completion callback runs even when disabled, so callers must ask IsInitialized to learn
    // the outcome.
    SdkThread::Post(0, [enabled, done = std::move(onInitComplete)] {
        if (enabled) initialised = true;
        if (done) done();
    });
}

void SocialAnalytics::ActivateApp() {
    if (initialised) AnalyticsLog::Append("social", "activate_app", nlohmann::json::object());
}

void SocialAnalytics::LogAppEvent(const std::string& name,
                                  const std::map<std::string, std::string>& parameters) {
    if (!initialised) return;
    // Starts as an empty object, so an event without parameters is logged with {} and not null.
    nlohmann::json params = nlohmann::json::object();
    for (const auto& [k, v] : parameters) params[k] = v;
    AnalyticsLog::Append("social", name, std::move(params));
}

void SocialAnalytics::Reset() {
    initialised = false;
    std::lock_guard l(lock);
    if (visibilityListener) AppVisibility::RemoveListener(visibilityListener);
    visibilityListener = 0;
}

}  // namespace engine::sdk
