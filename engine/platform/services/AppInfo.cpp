/*
 * Serves the version string that the build passes in as a macro; compilation stops without it.
 */
#include "engine/platform/services/AppInfo.h"

#ifndef SNIPER_APP_VERSION
#error "SNIPER_APP_VERSION comes from the project version in CMake"
#endif

namespace engine {

const std::string& AppInfo::version() {
    static const std::string v = SNIPER_APP_VERSION;
    return v;
}

}  // namespace engine
