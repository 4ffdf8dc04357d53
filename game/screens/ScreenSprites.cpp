/*
 * Turns a failed atlas lookup, whether the sprite is absent or throws ContentError, into null, so
 * callers need no error handling.
 */
#include "game/screens/ScreenSprites.h"

#include "engine/core/ContentError.h"
#include "engine/core/Log.h"
#include "engine/ui/SpriteAtlas.h"

#include <set>

namespace screens {

const engine::ui::Sprite* FindSprite(const std::string& name) {
    if (name.empty()) return nullptr;
    static std::set<std::string> reported;
    try {
        if (const engine::ui::Sprite* s = engine::ui::SpriteAtlas::instance().Find(name)) return s;
        // insert reports true only for a new name, so repeated lookups do not flood the log.
        if (reported.insert(name).second) engine::Log::Warning("no sprite \"" + name + "\"");
    } catch (const engine::ContentError& e) {
        if (reported.insert(name).second)
            engine::Log::Warning("sprite \"" + name + "\" cannot load: " + std::string(e.what()));
    }
    return nullptr;
}

}  // namespace screens
