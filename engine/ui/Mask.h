#pragma once
// Clips the drawing and the raycasts of everything below it to its rect (screen-aligned
// bounds of the rect when rotated). Its own graphic draws only with showMaskGraphic.

#include "engine/core/Component.h"

namespace engine::ui {

class Mask final : public Behaviour {
public:
    bool showMaskGraphic = true;
};

}  // namespace engine::ui
