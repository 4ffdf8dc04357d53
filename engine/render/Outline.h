#pragma once
// A coloured outline drawn around renderers (screen-space, over everything behind them).
// Thickness in pixels is width * dilate, so animating dilate from 1 to 0 shrinks it away; the
// outer blur * dilate pixels of it fade out to nothing (0 is a hard edge).

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/render/Renderer.h"

#include <functional>
#include <vector>

namespace engine {

class Outline : public Behaviour {
public:
    Color color = Color::red();
    float width = 3.0f;  // pixels at dilate 1
    float dilate = 1.0f;
    float blur = 0.0f;  // pixels of soft outer edge at dilate 1; negative counts as 0
    // The renderers to outline; empty means every renderer of this object and its children.
    std::vector<Ref<Renderer>> renderers;

    float pixels() const { return width * dilate; }
    float blurPixels() const { return blur > 0.0f && dilate > 0.0f ? blur * dilate : 0.0f; }
    std::vector<Renderer*> targets() const;

    // The colour drawn: `color` through the display mapping, when one is set (a player's
    // colour-vision setting); the mapping never changes `color` itself.
    Color displayColor() const { return displayMapping() ? displayMapping()(color) : color; }
    static std::function<Color(Color)>& displayMapping() {
        static std::function<Color(Color)> mapping;
        return mapping;
    }
};

}  // namespace engine
