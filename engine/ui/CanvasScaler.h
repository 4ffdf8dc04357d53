#pragma once
// Scales a canvas's content with the screen, from a reference resolution (portrait 1080 x 1920).
// The factor blends the width and height ratios in log space: match 0 follows the width,
// 1 the height, 0.5 (the default) halfway.

#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace engine::ui {

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

class CanvasScaler final : public Behaviour {
public:
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1080.0f, 1920.0f};
    float matchWidthOrHeight = 0.5f;  // 0..1
    float scaleFactor = 1.0f;         // ConstantPixelSize only

    // Pixels per canvas unit on a screen of this size.
    float ScaleFor(float screenWidth, float screenHeight) const;
};

}  // namespace engine::ui
