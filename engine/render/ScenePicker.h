#pragma once
// The scene object under a screen point: the main camera's ray through the pixel, cast into the
// physics world with the default query rules (the ignore-raycast layer and triggers are not hit).
// Camera math needs no GL, so this answers headless too. InstallRenderer() hands it to the
// gesture recogniser as its object picker.

#include "engine/math/Vector.h"

namespace engine {

class GameObject;

// The object of the nearest collider hit, or nullptr (no main camera, nothing hit).
GameObject* PickSceneObject(Vector2 screenPoint);

}  // namespace engine
