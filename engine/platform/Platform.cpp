/*
 * Holds one data folder for the whole process, empty until usePersistentDataPath() accepts one.
 * DefaultDataPath() only proposes a folder: it takes effect when the caller passes it to
 * usePersistentDataPath().
 */
#include "engine/platform/Platform.h"

#include "engine/platform/AppIdentity.h"

#include <SDL.h>

namespace engine {

namespace {
std::filesystem::path& DataPath() {
    static std::filesystem::path path;
    return path;
}
}  // namespace

const std::filesystem::path& Platform::persistentDataPath() { return DataPath(); }

// The returned string is the failure message. Each failing return comes before the stored path is
// written, so a refused folder leaves the previous one in place.
std::optional<std::string> Platform::usePersistentDataPath(const std::filesystem::path& folder) {
    if (folder.empty()) return "the data folder name is empty";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return "cannot create the data folder " + folder.string() + ": " + ec.message();
    if (!std::filesystem::is_directory(folder, ec)) return folder.string() + " is not a folder";
    // Stored absolute, so a later change of working directory does not move the data.
    DataPath() = std::filesystem::absolute(folder, ec);
    if (ec) DataPath() = folder;
    return std::nullopt;
}

std::optional<std::filesystem::path> Platform::DefaultDataPath(std::string* why) {
    // SDL_GetPrefPath works without SDL_Init.
    const AppIdentity& app = GetAppIdentity();
    char* path = SDL_GetPrefPath(app.organisation.c_str(), app.name.c_str());
    if (!path) {
        if (why) *why = std::string("no preference folder: ") + SDL_GetError();
        return std::nullopt;
    }
    std::filesystem::path result(path);
    SDL_free(path);
    return result;
}

}  // namespace engine
