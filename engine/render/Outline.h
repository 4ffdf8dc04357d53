#pragma once
// A coloured outline drawn around renderers (screen-space, over everything behind them).
// Thickness in pixels is width * dilate, so animating dilate from 1 to 0 shrinks it away.

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/render/Renderer.h"

#include <vector>

namespace engine {

class Outline : public Behaviour {
public:
    Color color = Color::red();
    float width = 3.0f;  // pixels at dilate 1
    float dilate = 1.0f;
    float blur = 0.0f;   // kept for the game's field; the edge is hard
    // The renderers to outline; empty means every renderer of this object and its children.
    std::vector<Ref<Renderer>> renderers;

    float pixels() const { return width * dilate; }
    std::vector<Renderer*> targets() const;
};

}  // namespace engine
