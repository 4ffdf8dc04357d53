#pragma once
// Key-value preferences kept across runs in <data folder>/PlayerPrefs.json. Loaded on first use;
// Save() writes the whole file to a temporary, flushes it to disk and renames it over the old
// one, so a crash leaves either the old or the new file. A file that cannot be read is moved
// aside as PlayerPrefs.json.corrupt-<time> (kept for a look), a warning is logged and the store
// starts empty. Without a data folder the store lives in memory only and Save() says so.
// A key holds one type at a time; reading it as another type gives the default.
// Safe to call from any thread.

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class PlayerPrefs {
public:
    static constexpr const char* kFileName = "PlayerPrefs.json";
    static constexpr size_t kMaxFileBytes = 8u << 20;

    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(std::string_view key, int value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    // Non-finite values are refused (logged): the file format cannot hold them.
    static void SetFloat(std::string_view key, float value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // True when the file on disk now holds every value.
    static bool Save();
    // Save() when something changed since the last save; the end of a run calls it, so values
    // persist across runs even when the game never saves them itself.
    static bool SaveIfChanged();

    // Forgets what was loaded; the next call reads the data folder again (a new folder, tests).
    static void Unload();
    // Where the file is (empty without a data folder).
    static std::filesystem::path FilePath();
};

}  // namespace engine
