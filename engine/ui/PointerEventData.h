#pragma once
// What a pointer handler is told: the finger, where it is, what it hit when it went down and
// what it hits now. Objects are plain pointers valid during the call only.

#include "engine/math/Vector.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

class Graphic;

struct RaycastResult {
    GameObject* gameObject = nullptr;
    Graphic* graphic = nullptr;
    int sortingOrder = 0;
    int depth = 0;  // drawing order; higher is on top
    Vector2 screenPosition{0.0f, 0.0f};
    bool isValid() const { return gameObject != nullptr; }
};

struct PointerEventData {
    int pointerId = 0;  // finger id; the mouse is finger 0
    Vector2 position{0.0f, 0.0f};
    Vector2 delta{0.0f, 0.0f};
    Vector2 pressPosition{0.0f, 0.0f};
    RaycastResult pointerCurrentRaycast;
    // The element under the finger when it went down: where a drag or gesture started.
    RaycastResult pointerPressRaycast;
    GameObject* pointerEnter = nullptr;
    GameObject* pointerPress = nullptr;     // the object that took the press
    GameObject* rawPointerPress = nullptr;  // the hit object itself
    GameObject* pointerDrag = nullptr;
    bool eligibleForClick = false;
    bool dragging = false;
    bool used = false;
    void Use() { used = true; }
};

}  // namespace engine::ui
