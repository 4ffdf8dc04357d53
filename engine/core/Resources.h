#pragma once
// Built-in content under assets/, found by validated names: letters, digits, `_ . / -` and space;
// no `..` segment, no leading `/`, no drive, no backslash. A name never escapes the assets folder.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Resources {
public:
    // The assets folder (default: the build's SNIPER_ASSETS_DIR, or $SNIPER_ASSETS).
    static void setRoot(std::filesystem::path root);
    static const std::filesystem::path& root();

    // Empty when the name is acceptable; otherwise why it is refused.
    static std::optional<std::string> ValidateName(std::string_view name);
    // assets/<name><extension>, e.g. ("scenes/Demo", ".scene.json"); throws ContentError for a bad name.
    static std::filesystem::path PathOf(std::string_view name, std::string_view extension);
    static bool Exists(std::string_view name, std::string_view extension);
    // Whole file; throws ContentError when the name is bad, the file is missing or too large (64 MB).
    static std::string ReadText(std::string_view name, std::string_view extension);
};

}  // namespace engine
