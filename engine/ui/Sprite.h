#pragma once
// A named region of the UI atlas page. Scene files name sprites "sprite:ui/fire".

#include "engine/math/Rect.h"
#include "engine/math/Vector.h"

#include <string>

namespace engine::ui {

struct UiImage;

struct Sprite {
    std::string name;  // "ui/fire"
    const UiImage* page = nullptr;
    Rect pixels;                 // in the page, x right, y down from the top row
    Vector4 border{0, 0, 0, 0};  // 9-slice insets in sprite pixels: left, bottom, right, top
    Vector2 size() const { return pixels.size(); }
    // Texture coordinates of the corners (v = 0 at the page's top row).
    float u0() const;
    float u1() const;
    float vTop() const;
    float vBottom() const;
};

}  // namespace engine::ui
