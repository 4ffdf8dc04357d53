#pragma once
// Appends UI geometry to a DrawList, merging consecutive triangles that share an image and a
// clip rect into one command. Vertices arrive in an object's local pixel frame and leave in
// screen pixels through the matrix set with setTransform.

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"
#include "engine/ui/DrawList.h"

#include <glm/mat4x4.hpp>

#include <optional>
#include <utility>
#include <vector>

namespace engine::ui {

// A fresh UiImage id (never 0, never reused in a run).
uint32_t NewUiImageId();

class DrawListBuilder {
public:
    explicit DrawListBuilder(DrawList& list) : list_(list) {}

    void setTransform(const glm::mat4& localToScreen) { matrix_ = localToScreen; }
    // Image for what follows (null: plain colour).
    void setImage(const UiImage* image);
    // Clip in screen pixels for what follows, or none.
    void setClip(const std::optional<Rect>& clip);
    // Greyscale strength for what follows, 0..1 (a graphic's UIEffect).
    void setGrey(float strength);

    // Image masks. What `drawShape` appends becomes a mask shape (drawn into the stencil, not
    // the picture), and everything after it draws only inside the shape until popMask. Masks
    // nest; past 255 levels a push is ignored (its children stay under the outer masks) and so
    // is its pop. Returns whether the mask was pushed.
    template <class DrawShape>
    bool pushMask(DrawShape&& drawShape) {
        if (!beginMask()) return false;
        drawShape();
        endMask();
        return true;
    }
    void popMask();
    // Image masks the geometry from here on lies inside.
    int maskDepth() const { return depth_; }

    // A local-frame vertex; returns its index for triangles.
    uint32_t vertex(Vector2 p, Vector2 uv, const Color& c);
    void triangle(uint32_t a, uint32_t b, uint32_t c);
    // Corners bottom-left and top-right in local pixels; uv as (u0, vTop) .. (u1, vBottom).
    void quad(Vector2 min, Vector2 max, Vector2 uvMin, Vector2 uvMax, const Color& c);

    DrawList& list() { return list_; }

private:
    void ensureCommand();
    bool beginMask();
    void endMask();

    DrawList& list_;
    uint8_t grey_ = 0;
    glm::mat4 matrix_{1.0f};
    const UiImage* image_ = nullptr;
    std::optional<Rect> clip_;
    bool stateChanged_ = true;
    UiStencilOp op_ = UiStencilOp::None;
    int depth_ = 0;
    // Per pushed mask, the first and one-past-last command of its shape (an ignored push: -1).
    std::vector<std::pair<int, int>> masks_;
    // A quad's four vertices share a colour: pack it once.
    Color lastColor_{-1.0f, -1.0f, -1.0f, -1.0f};
    Color32 lastPacked_{};
};

}  // namespace engine::ui
