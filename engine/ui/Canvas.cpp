#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/input/Screen.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ExactComponent.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void Canvas::Awake() {
    if (!GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
}

bool Canvas::isRootCanvas() const {
    for (GameObject* p = gameObject()->parent(); p; p = p->parent())
        if (ExactComponent<Canvas>(*p)) return false;
    return true;
}

float Canvas::scaleFactor() const {
    auto* scaler = ExactComponent<CanvasScaler>(*gameObject());
    if (!scaler || !scaler->enabled()) return 1.0f;
    return scaler->ScaleFor(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
}

void Canvas::UpdateLayout() {
    auto* rt = ExactComponent<RectTransform>(*gameObject());
    if (!rt) rt = gameObject()->AddComponent<RectTransform>();
    if (isRootCanvas())
        rt->layoutAsRoot(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()),
                         scaleFactor());
    rt->layoutChildren();
}

void Canvas::ForceUpdateCanvases() {
    ForEachSceneObject(false, [](GameObject& g) {
        if (auto* c = ExactComponent<Canvas>(g); c && c->enabled() && c->isRootCanvas()) c->UpdateLayout();
        return true;
    });
}

}  // namespace engine::ui
