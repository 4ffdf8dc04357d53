#pragma once
// RectTransform: the 2D layout of a UI object, next to its Transform. The rect follows the
// parent's rect through anchors; the pivot is the point the Transform's position sits on.
//
// Units: anchoredPosition and sizeDelta are canvas units (the 1080 x 1920 reference); rect,
// localPosition and world corners are screen pixels. The canvas scale factor is applied while
// laying out, so every Transform under a canvas lives in an unscaled pixel frame: a widget's
// world position is its screen position, and a local position is a pixel offset from the parent.
//
// Moving the Transform directly (position = WorldToScreenPoint(p), a local-position tween) is
// honoured: the next layout reads the moved position back into anchoredPosition.

#include "engine/core/Component.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"

#include <array>

namespace engine::ui {

class RectTransform final : public Component {
public:
    Vector2 anchorMin() const { return anchorMin_; }
    void setAnchorMin(Vector2 v) {
        anchorMin_ = v;
        relayout();
    }
    Vector2 anchorMax() const { return anchorMax_; }
    void setAnchorMax(Vector2 v) {
        anchorMax_ = v;
        relayout();
    }
    Vector2 pivot() const { return pivot_; }
    void setPivot(Vector2 v) {
        pivot_ = v;
        relayout();
    }
    Vector2 anchoredPosition() const;
    void setAnchoredPosition(Vector2 v) {
        anchoredPosition_ = v;
        relayout();
    }
    Vector2 sizeDelta() const { return sizeDelta_; }
    void setSizeDelta(Vector2 v) {
        sizeDelta_ = v;
        relayout();
    }
    // Sets sizeDelta so the rect has this size along the anchors (canvas units).
    void SetSizeWithCurrentAnchors(int axis, float size);

    // Pixels, relative to the pivot.
    Rect rect() const { return rect_; }
    // False until a canvas pass placed it: such a rect is neither drawn where it will be nor hit.
    bool laidOut() const { return laidOut_; }
    // Canvas scale factor in force for this rect (pixels per canvas unit).
    float scaleFactor() const { return scale_; }

    // World (screen pixel) values, kept equal to the Transform's.
    Vector3 position() const;
    void setPosition(const Vector3& p);
    Vector3 localPosition() const;
    void setLocalPosition(const Vector3& p);
    // Bottom-left, top-left, top-right, bottom-right in screen pixels.
    std::array<Vector3, 4> GetWorldCorners() const;
    // Screen-aligned bounds of the world corners.
    Rect worldRect() const;
    // Whether a screen point falls inside the rect (rotation and scale taken into account).
    bool ContainsScreenPoint(Vector2 screenPoint) const;

    // Re-runs layout for this object and everything under it (after a setter or a parent change).
    void ForceUpdateRectTransforms() { relayout(); }

    // Layout of this rect from its parent's pixel rect; used by the canvas pass.
    void layoutFrom(const Rect& parentRect, float scale);
    // The canvas root: covers the screen from the origin with unit transform scale.
    void layoutAsRoot(float screenWidth, float screenHeight, float scale);
    // Lays out the children (a layout group on this object places them first).
    void layoutChildren();

    // Authored fields, for registration (set through the setters at run time).
    Vector2 anchorMin_{0.5f, 0.5f}, anchorMax_{0.5f, 0.5f}, pivot_{0.5f, 0.5f};
    Vector2 anchoredPosition_{0.0f, 0.0f}, sizeDelta_{100.0f, 100.0f};

private:
    void relayout();
    void syncFromTransform();
    bool isRoot_ = false;
    Vector2 anchorReference() const;  // pivot point of the anchor box, in the parent's pixels

    Rect parentRect_{};
    Rect rect_{};
    float scale_ = 1.0f;
    bool laidOut_ = false;
    Vector2 written_{0.0f, 0.0f};  // local x, y this component last gave the Transform
};

}  // namespace engine::ui
