#include "engine/ui/InstallUi.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/AppOptions.h"
#include "engine/platform/Application.h"
#include "engine/platform/InputScript.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRegistration.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

void InstallUi() {
    RegisterUiTypes();
    // An input script's tapUI lands in the middle of the object's rect as last laid out.
    InputScript::setUiPointResolver([](std::string_view path) -> std::optional<Vector2> {
        GameObject* o = GameObject::Find(path);
        const RectTransform* rt = o ? o->GetComponent<RectTransform>() : nullptr;
        if (!rt || !rt->laidOut()) return std::nullopt;
        return rt->worldRect().center();
    });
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
