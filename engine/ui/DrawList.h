#pragma once
// What the UI hands to the renderer each frame: screen-space triangles in pixels (origin
// bottom-left, y up), in drawing order, batched by texture and clip rect. The renderer never sees
// widgets, and the UI never touches GL.

#include <cstdint>
#include <vector>

namespace engine::ui {

struct UiVertex {
    float x, y;          // pixels
    float u, v;          // texture coordinates, 0..1, v = 0 at the image's top row
    uint8_t r, g, b, a;  // tint, premultiplied by nothing
    uint8_t grey = 0;    // 0 full colour .. 255 greyscale (UIEffect)
    uint8_t pad[3] = {};
};

// A CPU-side RGBA8 image (atlas page, text line) the renderer uploads when `version` changes.
struct UiImage {
    uint32_t id = 0;
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4, rows top to bottom
    uint64_t version = 0;
};

// Image-shaped masks go through the stencil: a Push command draws no colour and raises the
// stencil by one wherever its triangles' alpha (tint times texel) is above zero; its Pop twin,
// with the same triangles, lowers it back after the masked children.
enum class UiStencilOp : uint8_t { None, Push, Pop };

struct UiDrawCommand {
    uint32_t image = 0;  // UiImage id; 0 = plain colour (white texel)
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    float clipX = 0, clipY = 0, clipW = 0, clipH = 0;  // pixels; clipW <= 0 means no clip
    // The stencil value a pixel must hold for the command to touch it: 0 outside every image
    // mask (stencil test off), the number of image masks the command lies inside otherwise.
    uint8_t stencilRef = 0;
    UiStencilOp stencil = UiStencilOp::None;
};

struct DrawList {
    std::vector<UiVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<UiDrawCommand> commands;
    // Every image a command uses this frame, by id.
    std::vector<const UiImage*> images;
    void clear() {
        vertices.clear();
        indices.clear();
        commands.clear();
        images.clear();
    }
};

}  // namespace engine::ui
