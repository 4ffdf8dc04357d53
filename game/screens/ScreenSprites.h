#pragma once
// Sprites the screens look up by name at run time (item pictures, stage pictures, posters).

#include <string>

namespace engine::ui {
struct Sprite;
}

namespace screens {

// The sprite of that name, or null for an empty name, a missing sprite or broken art (the last
// two logged once per name).
const engine::ui::Sprite* FindSprite(const std::string& name);

}  // namespace screens
