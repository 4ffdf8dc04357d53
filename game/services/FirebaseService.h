#pragma once
// App analytics: stage start and end, the stage table in use and counters of rewarded-ad use.
// The SDK becomes ready on the SDK thread. Events sent before then wait (at most kMaxWaiting)
// and go out in order once it is; if it never becomes ready they are dropped. Counters advance
// in every case. Called from the main thread.

#include <atomic>
#include <functional>
#include <string>
#include <vector>

class FirebaseService {
public:
    static FirebaseService& Instance();

    std::atomic<bool> firebaseApp{false};  // the SDK's default app is there
    std::atomic<bool> firebaseReady{false};

    static constexpr const char* paramStage = "Stage";
    static constexpr const char* paramSuccess = "success";
    static constexpr const char* paramFailure = "failure";
    static constexpr const char* paramCount = "Count";
    static constexpr const char* keyBonusWeaponCounter = "qz_bonus_weapon_counter";
    static constexpr const char* eventBonusWeapon = "bonus_weapon";
    static constexpr const char* keyGold2XCounter = "qz_gold2x_counter";
    static constexpr const char* eventGold2X = "gold_2x";
    static constexpr const char* keyDanceRewardADCounter = "qz_dancerewardad_counter";
    static constexpr const char* eventDanceRewardAd = "dancerewardad";
    static constexpr const char* keyRewardAD_unlockItem_Counter = "qz_unlock_rewardad_counter";
    static constexpr const char* eventRewardAdUnlock = "rewardad_unlockitem";

    void InitFirebase();
    void AnalyticsStageTable(const std::string& table);
    void AnalyticsStageStart(int stage);
    void AnalyticsStageClear(bool success, int stage);
    void AnalyticsBonusWeaponCounter();
    void AnalyticsGold2XCounter();
    void AnalyticsDanceRewardADCounter();
    void AnalyticsRewardADUnlockItemCounter();

    static constexpr size_t kMaxWaiting = 64;
    // Main thread: sends what waited for the SDK (posted there when it became ready).
    void SendWaiting();
    size_t WaitingCount() const { return waiting_.size(); }

    void ResetForTests();

private:
    void Counter(const char* key, const char* event);
    void Send(std::function<void()> log);
    bool checking_ = false;
    bool failed_ = false;
    std::vector<std::function<void()>> waiting_;
};
