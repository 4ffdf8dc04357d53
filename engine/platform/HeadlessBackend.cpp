/*
 * Takes the fixed frame time and, when given, the screen size from the options.
 */
#include "engine/platform/HeadlessBackend.h"

#include "engine/input/Screen.h"

namespace engine {

bool HeadlessBackend::init(const AppOptions& options) {
    dt_ = options.dt;
    if (options.window) Screen::setSize(options.window->first, options.window->second);
    return true;
}

}  // namespace engine
