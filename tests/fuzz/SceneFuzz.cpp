// Scene and prefab files with every game type registered: a broken file is a ContentError and
// nothing else (no crash, no other exception, nothing left behind).
#include "FuzzSupport.h"

#include "engine/core/ContentError.h"
#include "engine/core/World.h"
#include "engine/scene/SceneFile.h"
#include "game/GameTypes.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietLog();
    static const bool registered = [] {
        RegisterGameTypes();
        return true;
    }();
    (void)registered;
    try {
        auto roots = engine::ReadObjectFile(fuzz::Text(data, size), "fuzz.scene.json");
    } catch (const engine::ContentError&) {
    }
    engine::World::instance().reset();
    return 0;
}
