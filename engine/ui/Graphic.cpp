/*
 * Finds the graphic's rect by exact type and multiplies authored colour, tint and group alpha into
 * the colour to draw.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/ExactComponent.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

RectTransform* Graphic::rectTransform() const { return ExactComponent<RectTransform>(*gameObject()); }

Color Graphic::finalColor(float groupAlpha) const {
    Color c = color_ * tint_;
    c.a *= groupAlpha;
    return c;
}

}  // namespace engine::ui
