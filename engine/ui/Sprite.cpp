/*
 * Converts a sprite's pixel rect to texture coordinates by dividing by the page size; without a
 * page the corners span the whole 0 to 1 range.
 */
#include "engine/ui/Sprite.h"

#include "engine/ui/DrawList.h"

namespace engine::ui {

float Sprite::u0() const { return page ? pixels.x / static_cast<float>(page->width) : 0.0f; }
float Sprite::u1() const { return page ? pixels.xMax() / static_cast<float>(page->width) : 1.0f; }
float Sprite::vTop() const { return page ? pixels.y / static_cast<float>(page->height) : 0.0f; }
float Sprite::vBottom() const { return page ? pixels.yMax() / static_cast<float>(page->height) : 1.0f; }

}  // namespace engine::ui
