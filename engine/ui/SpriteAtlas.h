#pragma once
// The UI's sprites: every SVG under <assets>/sprites/ rasterised with librsvg when first asked
// for and packed into one atlas page. A sprite is named by its path without the extension
// ("ui/fire" for sprites/ui/fire.svg). A 9-slice border is written on the SVG's root element
// as data-slice="left bottom right top" (pixels). A missing or broken file is a ContentError
// naming it.

#include "engine/ui/DrawList.h"
#include "engine/ui/Sprite.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine::ui {

class SpriteAtlas {
public:
    static SpriteAtlas& instance();

    // Where the assets live (default: the build's assets folder, or $SNIPER_ASSETS).
    static void setAssetsRoot(std::filesystem::path root);
    static std::filesystem::path assetsRoot();

    // Loads every sprite now (throws ContentError on a broken file); later calls do nothing.
    void Load();
    // Null when no such sprite exists (after loading).
    const Sprite* Find(std::string_view name);
    // Like Find, but a ContentError naming the sprite (and `where`) when it is missing.
    const Sprite* Require(std::string_view name, const std::string& where);

    const UiImage& page() const { return page_; }
    size_t count() const { return sprites_.size(); }
    // Forget everything (tests switch asset roots).
    void clear();

    // One SVG file to RGBA pixels at its own size; throws ContentError naming the file.
    static UiImage Rasterise(const std::filesystem::path& file, Vector4* border);

private:
    bool loaded_ = false;
    UiImage page_;
    std::map<std::string, std::unique_ptr<Sprite>, std::less<>> sprites_;
};

}  // namespace engine::ui
