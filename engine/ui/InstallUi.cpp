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

namespace {
// Input scripts' "tapUI": the centre of the object's rect on screen, once a canvas laid it out.
std::optional<Vector2> UiPointOf(std::string_view path) {
    GameObject* g = GameObject::Find(path);
    RectTransform* rt = g ? g->GetComponent<RectTransform>() : nullptr;
    if (!rt || !rt->laidOut()) return std::nullopt;
    const Rect r = rt->worldRect();
    return Vector2{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
}
}  // namespace

void InstallUi() {
    RegisterUiTypes();
    InputScript::setUiPointResolver(UiPointOf);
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
