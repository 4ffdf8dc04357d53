#pragma once
// Social analytics: the stage table and stage results, plus counters and page views nobody
// calls yet. Its SDK's hide-game callback stops game time while the app is hidden.

#include <string>

class FacebookService {
public:
    static FacebookService& Instance();

    void InitFacebook();
    void StageTable(const std::string& table);
    void StageClear(bool success, int stage);
    void RewardedAdCount();
    void InterstitialAdCount();
    void CheckPageView(const std::string& page);
    void CheckPlayfabError(const std::string& error);

    // The hide-game callback: time stops while the game is hidden.
    static void OnHideUnity(bool isGameShown);
};
