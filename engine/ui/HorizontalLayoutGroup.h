#pragma once
// Places the active children in a row from the left edge (or centred, or from the right), in
// child order, each at its own size, centred vertically. Children marked for destruction are
// skipped. Spacing and padding are canvas units.

#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace engine::ui {

enum class RowAlignment { Left, Center, Right };

class HorizontalLayoutGroup final : public Behaviour {
public:
    float spacing = 0.0f;
    Vector4 padding{0.0f, 0.0f, 0.0f, 0.0f};  // left, right, top, bottom
    RowAlignment childAlignment = RowAlignment::Left;

    // Sets the children's anchors, pivot and position (run by the layout pass).
    void ArrangeChildren();
    // Width the row takes now, canvas units, padding included.
    float preferredWidth() const;
};

}  // namespace engine::ui
