/*
 * Places children along a row by writing their anchors, pivot and position, leaving their sizes
 * alone. ArrangeChildren takes the total from preferredWidth, and both pick children through
 * Counted, so measuring and placing agree on which ones take part.
 */
#include "engine/ui/HorizontalLayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {
RectTransform* Counted(const GameObject& g) {
    if (!g.activeSelf() || g.destroyQueued()) return nullptr;
    return g.GetComponent<RectTransform>();
}
}  // namespace

float HorizontalLayoutGroup::preferredWidth() const {
    float w = padding.x + padding.y;
    int n = 0;
    for (const auto& c : gameObject()->children())
        if (RectTransform* rt = Counted(*c)) {
            w += rt->sizeDelta().x;
            ++n;
        }
    // With no children only the padding remains; the test avoids adding a negative gap.
    return n > 0 ? w + spacing * static_cast<float>(n - 1) : w;
}

void HorizontalLayoutGroup::ArrangeChildren() {
    auto* self = GetComponent<RectTransform>();
    if (!self) return;
    // rect() is in scaled pixels, while padding, spacing and child sizes are canvas units.
    float width = self->rect().width / self->scaleFactor();
    float used = preferredWidth();
    float x = padding.x;
    if (childAlignment == RowAlignment::Center)
        x += (width - used) * 0.5f;
    else if (childAlignment == RowAlignment::Right)
        x += width - used;
    // More padding at the top than at the bottom moves the row down by half the difference.
    float midY = (padding.w - padding.z) * 0.5f;
    for (const auto& c : gameObject()->children()) {
        RectTransform* rt = Counted(*c);
        if (!rt) continue;
        float w = rt->sizeDelta().x;
        // Fields directly: the parent lays the child out right after this.
        rt->anchorMin_ = rt->anchorMax_ = {0.0f, 0.5f};
        rt->pivot_ = {0.5f, 0.5f};
        rt->anchoredPosition_ = {x + w * 0.5f, midY};
        x += w + spacing;
    }
}

}  // namespace engine::ui
