#pragma once
// The small configuration document fetched once at start: which built-in stage table to use and
// the cool-down between interstitial advertisements. Everything is optional: no network, a slow
// host, an error, an empty or malformed answer all leave the defaults in force.
//
// The download may complete on another thread, so configData and isDownloadComplete are only
// touched under _syncobj; the one effect on game state (resetting the ad cool-down) is posted
// to the main thread.

#include "engine/platform/Http.h"
#include "engine/routine/Routine.h"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

class RemoteConfig : public std::enable_shared_from_this<RemoteConfig> {
public:
    struct ConfigData {
        float CoolTime = 60.0f;                 // seconds between interstitial advertisements
        std::string StageTable = "StageTable";  // built-in text resource read as the stage table
    };

    static constexpr const char* CONFIG_PATH = "/dralvex_config_210202.json";
    static constexpr const char* CONFIG_PATH_TEST = "/dralvex_config_test_210202.json";
    // The start scene waits this long (real time) for an answer before going on without one.
    static constexpr double kStartWaitSeconds = 1.0;
    // Anything longer is not a configuration document.
    static constexpr size_t kMaxDocumentBytes = 64 * 1024;

    static RemoteConfig& Instance();

    // The first call makes the request; later calls do nothing.
    void InitConfig(bool isTest);

    bool IsDownloadComplete();
    std::string StageTable();
    float CoolTime();

    // Where the document lives. The host comes from assets/config/settings.json ("configHost")
    // unless the app sets one; `--config-url` replaces the whole address.
    void SetConfigHost(std::string host);
    void SetConfigUrl(std::string url);
    // CONFIG_URL / CONFIG_URL_TEST: host + path, or the override.
    std::string ConfigUrl(bool isTest);

    // Run on the main thread in the frame after a document was applied (the advertisement
    // service resets its cool-down there, reading CoolTime).
    void SetResetAdCoolTime(std::function<void()> reset);

    // The start scene's wait: ends once an answer (or a failure) is in, or after
    // kStartWaitSeconds of real time.
    engine::Routine WaitForDownload();
    bool WaitIsOver(double realSecondsWaited);

    // Parses a document into a new record with the defaults; members matched by name. Not a
    // JSON object: nothing (the caller keeps what it has). A member of the wrong type, or a
    // "StageTable" that is not the name of a built-in stage table, keeps its default. Every
    // problem is logged with what was wrong.
    static std::optional<ConfigData> ParseConfig(std::string_view text);
    // A plain resource name (letters, digits, '_' and '-') of text/<name>.csv whose header
    // holds the stage table's columns.
    static bool IsBuiltInStageTable(const std::string& name);
    // https, or http only to this machine (127.0.0.0/8, localhost, [::1]).
    static bool IsAllowedUrl(std::string_view url);

    // Test-only: back to a fresh instance, as at process start.
    static void ResetForTests();

private:
    RemoteConfig();
    void RequestConfigUrl(bool isTest);
    void ConfigDownloadStringCompleted(const engine::HttpResult& result);
    void LoadHostFromSettings();

    bool initConfig = true;
    ConfigData configData;
    std::mutex _syncobj;
    bool isDownloadComplete = false;

    std::string host;
    bool hostLoaded = false;
    std::string urlOverride;
    std::function<void()> resetAdCoolTime;

    inline static std::shared_ptr<RemoteConfig> instance;
};
