/*
 * Sends app analytics events and holds them back until the SDK is ready. The event methods wrap
 * their SDK call in a closure and give it to Send, which runs, queues or drops it. InitFirebase
 * starts the dependency check; its answer comes on the SDK thread, so it sets atomic flags there
 * and posts SendWaiting, which leaves the queue to the main thread.
 */
#include "game/services/FirebaseService.h"

#include "engine/core/Log.h"
#include "engine/platform/services/PlayerPrefs.h"
#include "engine/sdk/AppAnalytics.h"
#include "game/common/InUpdateEventExecutor.h"
#include "game/services/ServiceSettings.h"

#include <fmt/format.h>

using engine::sdk::AppAnalytics;

FirebaseService& FirebaseService::Instance() {
    static FirebaseService instance;
    return instance;
}

void FirebaseService::InitFirebase() {
    // checking_ stays set after a failed check, so the check is made once until ResetForTests.
    if (firebaseApp || checking_) return;
    checking_ = true;
    AppAnalytics::SetConfigured(ServiceSettings::Current().analyticsOn);
    AppAnalytics::CheckAndFixDependenciesAsync([](engine::sdk::DependencyStatus status) {
        // On the SDK thread: only flags and the log.
        FirebaseService& self = FirebaseService::Instance();
        if (status != engine::sdk::DependencyStatus::Available) {
            // firebaseReady is still false here, so the posted SendWaiting takes its failure
            // branch and empties the queue.
            InUpdateEventExecutor::ExecuteInUpdate([] { FirebaseService::Instance().SendWaiting(); });
            engine::Log::Error(fmt::format("Could not resolve all Firebase dependencies: {0}",
                                           engine::sdk::ToString(status)));
            return;
        }
        self.firebaseApp = true;
        self.firebaseReady = true;
        AppAnalytics::TokenReceived() += [](const std::string&) {
            engine::Log::Message("Received a registration token");  // the token itself stays private
        };
        AppAnalytics::MessageReceived() += [](const engine::sdk::PushMessage& m) {
            engine::Log::Message("Received a new message from: " + m.from);
        };
        AppAnalytics::SetTokenRegistrationOnInitEnabled(true);
        InUpdateEventExecutor::ExecuteInUpdate([] { FirebaseService::Instance().SendWaiting(); });
    });
}

void FirebaseService::Send(std::function<void()> log) {
    // Being ready is not enough: older events may still wait between the flag going up and the
    // posted SendWaiting. A new event then joins the back and the whole queue is sent, which keeps
    // the order.
    if (firebaseReady && waiting_.empty()) {
        log();
        return;
    }
    // With 64 events waiting the newest is dropped and the older ones stay.
    if (failed_ || waiting_.size() >= kMaxWaiting) return;
    waiting_.push_back(std::move(log));
    if (firebaseReady) SendWaiting();
}

void FirebaseService::SendWaiting() {
    if (!firebaseReady) {
        failed_ = true;  // the SDK will not come up in this run
        waiting_.clear();
        return;
    }
    // The batch is moved out first, so a closure that sends another event cannot change the vector
    // being walked.
    auto batch = std::move(waiting_);
    waiting_.clear();
    for (auto& log : batch) log();
}

void FirebaseService::AnalyticsStageTable(const std::string& table) {
    // The name is copied into the closure, since the caller's string may be gone when a queued
    // event is sent.
    Send([table] { AppAnalytics::LogEvent("qz_stage_table", AppAnalytics::ParameterValue, table); });
}

void FirebaseService::AnalyticsStageStart(int stage) {
    Send([stage] {
        AppAnalytics::LogEvent(AppAnalytics::EventLevelStart, paramStage, static_cast<int64_t>(stage));
    });
}

void FirebaseService::AnalyticsStageClear(bool success, int stage) {
    Send([success, stage] {
        AppAnalytics::LogEvent(AppAnalytics::EventLevelEnd, success ? paramSuccess : paramFailure,
                               static_cast<int64_t>(stage));
    });
}

void FirebaseService::Counter(const char* key, const char* event) {
    // The stored number belongs to the next event: with no entry 1 is sent and 2 stored, then 2 is
    // sent and 3 stored.
    const int value = engine::PlayerPrefs::GetInt(key, 1);
    engine::PlayerPrefs::SetInt(key, value + 1);
    // The closure keeps the bare event pointer, so event must outlive the queue, as the class's
    // string constants do.
    Send([event, value] { AppAnalytics::LogEvent(event, paramCount, static_cast<int64_t>(value)); });
}

void FirebaseService::AnalyticsBonusWeaponCounter() { Counter(keyBonusWeaponCounter, eventBonusWeapon); }
void FirebaseService::AnalyticsGold2XCounter() { Counter(keyGold2XCounter, eventGold2X); }
void FirebaseService::AnalyticsDanceRewardADCounter() {
    Counter(keyDanceRewardADCounter, eventDanceRewardAd);
}
void FirebaseService::AnalyticsRewardADUnlockItemCounter() {
    Counter(keyRewardAD_unlockItem_Counter, eventRewardAdUnlock);
}

void FirebaseService::ResetForTests() {
    firebaseApp = false;
    firebaseReady = false;
    checking_ = false;
    failed_ = false;
    waiting_.clear();
}
