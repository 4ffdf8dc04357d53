#include "engine/ui/InstallUi.h"

#include "engine/core/World.h"
#include "engine/platform/AppOptions.h"
#include "engine/platform/Application.h"
#include "engine/ui/UiRegistration.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

void InstallUi() {
    RegisterUiTypes();
    Application::addRunHook({[](const AppOptions& o) {
                                 UiSystem::install();
                                 UiSystem::instance().setDrawingEnabled(!o.headless);
                             },
                             [] {
                                 UiSystem::instance().setDrawingEnabled(false);
                                 World::instance().removeSystem(&UiSystem::instance());
                             }});
}

}  // namespace engine::ui
