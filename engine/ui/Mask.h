#pragma once
// Clips the drawing of everything below it to the shape its graphic draws (a sprite's alpha, a
// partial fill, a rotated rect), or to its rect when the graphic is a plain unrotated rect.
// Raycasts below it are clipped to the rect's screen-aligned bounds. Its own graphic draws only
// with showMaskGraphic.

#include "engine/core/Component.h"

namespace engine::ui {

class Mask final : public Behaviour {
public:
    bool showMaskGraphic = true;
};

}  // namespace engine::ui
