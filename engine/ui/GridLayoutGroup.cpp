/*
 * Turns grid settings into plain anchor, pivot, size and position fields on the children, which
 * the layout pass then resolves to pixels. The grid's own rect must be laid out first, because a
 * flexible column count is derived from its width.
 */
#include "engine/ui/GridLayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

namespace {
bool Counts(const GameObject& g) {
    return g.activeSelf() && !g.destroyQueued() && g.GetComponent<RectTransform>();
}
}  // namespace

int GridLayoutGroup::columnCount() {
    int n = 0;
    for (const auto& c : gameObject()->children()) n += Counts(*c) ? 1 : 0;
    int fixed = std::max(1, constraintCount);
    if (constraint == GridConstraint::FixedColumnCount) return fixed;
    // Division rounded up: 7 children in 3 rows give (7 + 2) / 3 = 3 columns.
    if (constraint == GridConstraint::FixedRowCount) return std::max(1, (n + fixed - 1) / fixed);
    auto* rt = GetComponent<RectTransform>();
    float scale = rt ? rt->scaleFactor() : 1.0f;
    float width = rt ? rt->rect().width / scale - padding.x - padding.y : 0.0f;
    float step = cellSize.x + spacing.x;
    // n cells need only n - 1 gaps, so one spacing is added to the width: 320 wide with cells of
    // 100 and spacing 10 gives 330 / 110 = 3.
    int fit = step > 0 ? static_cast<int>(std::floor((width + spacing.x) / step)) : 1;
    return std::max(1, fit);
}

void GridLayoutGroup::ArrangeChildren() {
    int cols = columnCount();
    int i = 0;
    for (const auto& c : gameObject()->children()) {
        if (!Counts(*c)) continue;
        auto* rt = c->GetComponent<RectTransform>();
        int col = i % cols, row = i / cols;
        // Fields directly: the parent lays the child out right after this.
        rt->anchorMin_ = rt->anchorMax_ = {0.0f, 1.0f};
        rt->pivot_ = {0.5f, 0.5f};
        rt->sizeDelta_ = cellSize;
        // Offsets run from the parent's top-left corner to the cell's centre, and y is negative
        // because it grows upwards.
        rt->anchoredPosition_ = {padding.x + col * (cellSize.x + spacing.x) + cellSize.x * 0.5f,
                                 -(padding.z + row * (cellSize.y + spacing.y) + cellSize.y * 0.5f)};
        ++i;
    }
}

void ForceRebuildLayoutImmediate(RectTransform* rect) {
    if (rect) rect->ForceUpdateRectTransforms();
}

}  // namespace engine::ui
