#pragma once
// Full-screen filters, Behaviours on the camera's object; each runs while enabled, in this
// order: radial blur, rainbow vision, comic flash.

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"

namespace engine {

// White comic-book flash: speed lines bursting from the centre, whiter towards the edges.
class ComicFlashFilter : public Behaviour {
public:
    float size = 4.0f;  // density of the rays; larger gives more, thinner rays
    Color color = Color::white();
};

// Zoom blur towards a centre.
class FastRadialBlurFilter : public Behaviour {
public:
    float intensity = 0.1f;      // fraction of the distance to the centre smeared, 0..1
    Vector2 center{0.5f, 0.5f};  // viewport
};

// Bands of rainbow colours scrolling over the picture.
class RainbowVisionFilter : public Behaviour {
public:
    float speed = 3.0f;   // band cycles per second
    float colors = 1.0f;  // bands across the screen height
    float vision = 0.8f;  // 0 picture only .. 1 rainbow only
};

}  // namespace engine
