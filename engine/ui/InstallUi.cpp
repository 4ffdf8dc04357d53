/*
 * Connects the UI to the application: component types are registered at once, while the UI system
 * itself is installed and removed by a run hook. It also lets input scripts find widgets by path,
 * using the rects from the last layout.
 */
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
    // An input script's tapUI lands on the middle of the widget at that path, as laid out last.
    InputScript::setUiPointResolver([](std::string_view path) -> std::optional<Vector2> {
        GameObject* g = GameObject::Find(path);
        RectTransform* rt = g ? g->GetComponent<RectTransform>() : nullptr;
        // A rect that was never laid out has no meaningful screen position, so the path resolves
        // to no point.
        if (!rt || !rt->laidOut()) return std::nullopt;
        const Rect r = rt->worldRect();
        return Vector2{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    });
    Application::addRunHook({[](const AppOptions& o) {
                                 UiSystem::install();
                                 UiSystem::instance().setDrawingEnabled(!o.headless);
                             },
                             [] {
                                 // Drawing is switched off before the system leaves the world,
                                 // undoing the start hook in reverse.
                                 UiSystem::instance().setDrawingEnabled(false);
                                 World::instance().removeSystem(&UiSystem::instance());
                             }});
}

}  // namespace engine::ui
