#pragma once
// Facts about this build of the game.

#include <string>

namespace engine {

class AppInfo {
public:
    // The project's version ("0.1.0"), fixed when the engine is built.
    static const std::string& version();
};

}  // namespace engine
