#pragma once
// Device services the game asks the platform for. For now: the persistent data folder (saves,
// preferences, analytics), chosen once at start-up.

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

class Platform {
public:
    // The folder set by usePersistentDataPath; empty before.
    static const std::filesystem::path& persistentDataPath();
    // Creates the folder when missing. Returns why it cannot be used, or nullopt.
    static std::optional<std::string> usePersistentDataPath(const std::filesystem::path& folder);
    // SDL's per-user preference folder for this game (created by SDL), or why there is none.
    static std::optional<std::filesystem::path> DefaultDataPath(std::string* why = nullptr);
};

}  // namespace engine
