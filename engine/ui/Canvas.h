#pragma once
// A screen-space overlay canvas. Its object sits at the screen origin with unit scale and its
// rect covers the screen; a CanvasScaler on the same object scales the content. Canvases draw
// and receive raycasts in sortingOrder (higher on top), ties in scene order. A Canvas below
// another canvas is laid out and drawn as part of its parent.

#include "engine/core/Component.h"

#include <vector>

namespace engine::ui {

class RectTransform;

class Canvas final : public Behaviour {
public:
    int sortingOrder = 0;

    bool isRootCanvas() const;
    // Pixels per canvas unit now.
    float scaleFactor() const;
    // Lays out every rect under this canvas for the current screen size.
    void UpdateLayout();
    // Lays out every root canvas (what the frame does once before drawing and raycasts).
    static void ForceUpdateCanvases();
    // Every canvas enabled on an active object, in scene order: what a walk over the loaded
    // scenes finds, at the cost of the canvases alone. Valid until a canvas is enabled or
    // disabled.
    static const std::vector<Canvas*>& InSceneOrder();

    ~Canvas() override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine::ui
