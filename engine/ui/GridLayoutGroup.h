#pragma once
// Places the active children in a grid of fixed cells, from the top-left corner, in child
// order: rows first, with a fixed column count, a fixed row count or as many columns as fit.
// Children marked for destruction are skipped, so a forced rebuild right after Destroy closes
// the gap at once. Cell size, spacing and padding are canvas units.

#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace engine::ui {

class RectTransform;

enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };

class GridLayoutGroup final : public Behaviour {
public:
    Vector2 cellSize{100.0f, 100.0f};
    Vector2 spacing{0.0f, 0.0f};
    Vector4 padding{0.0f, 0.0f, 0.0f, 0.0f};  // left, right, top, bottom
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2;

    // Sets the children's anchors, pivot, size and position (run by the layout pass).
    void ArrangeChildren();
    // Column count the children get now.
    int columnCount();
};

// Lays out a rect and its subtree now (after adding or destroying children).
void ForceRebuildLayoutImmediate(RectTransform* rect);

}  // namespace engine::ui
