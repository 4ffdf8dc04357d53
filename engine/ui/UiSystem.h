#pragma once
// The UI's part of the frame, and the walk over canvases that drawing and raycasts share.
//   onInput            lays the canvases out, then the EventSystem reads this frame's touches.
//                      It must run after the InputSystem: install() moves the UI to the end of
//                      the World's systems, so call it after the input system is added.
//   onAfterLateUpdate  lays out again, so widgets moved in LateUpdate (world followers) draw
//                      where they were put.
//   onRender           builds the DrawList when drawing is on (headless keeps it off: layout,
//                      raycasts and events all still run).
// Order of the walk: root canvases by sortingOrder (ties in scene order), each in hierarchy
// pre-order; later is on top. Inactive objects and disabled components are skipped, canvas
// groups multiply alpha, and masks clip what is below them.

#include "engine/core/World.h"
#include "engine/math/Rect.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/PointerEventData.h"

#include <optional>
#include <vector>

namespace engine::ui {

class Canvas;

class UiSystem final : public FrameSystem {
public:
    static UiSystem& instance();
    // Adds the system, or moves it after every system added so far.
    static void install();

    bool drawingEnabled() const { return drawing_; }
    void setDrawingEnabled(bool on) { drawing_ = on; }
    // This frame's drawing (empty while drawing is off).
    const DrawList& drawList() const { return list_; }
    // This frame's drawing, built now if the frame has not built it yet: what a renderer that
    // draws before the UI's render hook asks for, so it never shows last frame's UI.
    const DrawList* FrameDrawList();

    // Fills `out` with the whole UI's triangles now.
    void BuildDrawList(DrawList& out);
    // Every raycast target under the point, topmost first.
    void RaycastAll(Vector2 screenPoint, std::vector<RaycastResult>& out);
    RaycastResult RaycastTop(Vector2 screenPoint);

    void onInput() override;
    void onAfterLateUpdate() override;
    void onRender() override;
    void onReset() override;

private:
    void collectCanvases();

    bool drawing_ = false;
    bool builtThisFrame_ = false;
    DrawList list_;
    std::vector<Canvas*> canvases_;
    std::vector<RaycastResult> hits_;
};

}  // namespace engine::ui
