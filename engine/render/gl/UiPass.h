#pragma once
// Draws the UI's DrawList over the finished 3D frame: pixel-space triangles, one draw per
// command, images uploaded when their version changes.

#include "engine/render/gl/GlProgram.h"
#include "engine/ui/DrawList.h"

#include <unordered_map>

namespace engine {

class UiPass {
public:
    UiPass() = default;
    ~UiPass() = default;
    UiPass(const UiPass&) = delete;
    UiPass& operator=(const UiPass&) = delete;

    std::string init();
    void shutdown();
    // Into framebuffer `fbo` (0: the window) of `width` x `height` pixels.
    void draw(const ui::DrawList& list, int width, int height, GLuint fbo = 0);

private:
    struct Image {
        GLuint id = 0;
        uint64_t version = 0;
    };
    GLuint texture(const ui::UiImage* image);

    GlProgram program_;
    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0, white_ = 0;
    std::unordered_map<uint32_t, Image> images_;
};

}  // namespace engine
