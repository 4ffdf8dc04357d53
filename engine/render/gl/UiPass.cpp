/*
 * Turns a UI draw list into GL calls, blended over whatever the target framebuffer already holds.
 * init() must succeed before draw(), which uploads the list's vertices and indices once, then
 * walks the commands in order, setting texture, scissor and stencil state for each. Textures come
 * from a cache keyed by image id that lives until shutdown(), with a 1x1 white texture standing in
 * where no usable image exists. These calls need the GL context to be current.
 */
#include "engine/render/gl/UiPass.h"

#include <cmath>
#include <cstddef>

namespace engine {

std::string UiPass::init() {
    // A shader failure returns before any GL object is made, so the names stay 0 and shutdown()
    // skips them.
    if (std::string e = program_.buildFromFiles("ui", "ui.vert", "ui.frag"); !e.empty()) return e;
    gl.GenVertexArrays(1, &vao_);
    gl.GenBuffers(1, &vbo_);
    gl.GenBuffers(1, &ibo_);
    gl.BindVertexArray(vao_);
    gl.BindBuffer(GL_ARRAY_BUFFER, vbo_);
    // The vertex array records this index binding and, with each attribute pointer, the vertex
    // buffer bound at that moment, so both buffers must be bound after it.
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    const GLsizei stride = sizeof(ui::UiVertex);
    gl.EnableVertexAttribArray(0);
    gl.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                           reinterpret_cast<const void*>(offsetof(ui::UiVertex, x)));
    gl.EnableVertexAttribArray(1);
    gl.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                           reinterpret_cast<const void*>(offsetof(ui::UiVertex, u)));
    gl.EnableVertexAttribArray(2);
    // Normalised bytes reach the shader as 0 to 1: 255 becomes 1.0 and 51 becomes 0.2.
    gl.VertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                           reinterpret_cast<const void*>(offsetof(ui::UiVertex, r)));
    gl.EnableVertexAttribArray(3);
    gl.VertexAttribPointer(3, 1, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                           reinterpret_cast<const void*>(offsetof(ui::UiVertex, grey)));
    gl.BindVertexArray(0);
    const uint8_t white[4] = {255, 255, 255, 255};
    gl.GenTextures(1, &white_);
    gl.BindTexture(GL_TEXTURE_2D, white_);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return {};
}

void UiPass::shutdown() {
    for (auto& [id, img] : images_) gl.DeleteTextures(1, &img.id);
    images_.clear();
    if (vao_) gl.DeleteVertexArrays(1, &vao_);
    if (vbo_) gl.DeleteBuffers(1, &vbo_);
    if (ibo_) gl.DeleteBuffers(1, &ibo_);
    if (white_) gl.DeleteTextures(1, &white_);
    // Zeroed names make a second call skip the deletes.
    vao_ = vbo_ = ibo_ = white_ = 0;
}

GLuint UiPass::texture(const ui::UiImage* image) {
    // The size test keeps TexImage2D from reading past the pixels: a 10 x 10 image needs 400
    // bytes, and with fewer it draws white.
    if (!image || image->width <= 0 || image->height <= 0 ||
        image->rgba.size() < static_cast<size_t>(image->width) * static_cast<size_t>(image->height) * 4)
        return white_;
    Image& slot = images_[image->id];
    // Testing the id as well forces the first upload of an image whose version is 0, the value a
    // new slot starts with.
    if (slot.id && slot.version == image->version) return slot.id;
    if (!slot.id) gl.GenTextures(1, &slot.id);
    gl.BindTexture(GL_TEXTURE_2D, slot.id);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image->width, image->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                  image->rgba.data());
    // Only level 0 is uploaded, and GL's default minifying filter expects mipmaps.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    slot.version = image->version;
    return slot.id;
}

void UiPass::draw(const ui::DrawList& list, int width, int height, GLuint fbo) {
    if (list.commands.empty() || list.vertices.empty()) return;
    gl.BindFramebuffer(GL_FRAMEBUFFER, fbo);
    gl.Viewport(0, 0, width, height);
    gl.Disable(GL_DEPTH_TEST);
    gl.Disable(GL_CULL_FACE);
    gl.Enable(GL_BLEND);
    gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    program_.use();
    gl.Uniform2f(program_.uniform("uScreen"), static_cast<float>(width), static_cast<float>(height));
    gl.Uniform1i(program_.uniform("uTex"), 0);
    gl.BindVertexArray(vao_);
    gl.BindBuffer(GL_ARRAY_BUFFER, vbo_);
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices.size() * sizeof(ui::UiVertex)),
                  list.vertices.data(), GL_STREAM_DRAW);
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.indices.size() * 4),
                  list.indices.data(), GL_STREAM_DRAW);
    // Must precede the loop, since texture() and the bind there act on the active unit and uTex
    // reads unit 0.
    gl.ActiveTexture(GL_TEXTURE0);
    const GLint alphaCut = program_.uniform("uAlphaCut");
    gl.Uniform1f(alphaCut, -1.0f);
    bool masked = false;
    for (const auto& cmd : list.commands) masked = masked || cmd.stencil != ui::UiStencilOp::None;
    if (masked) {
        // Whole-target clear: nothing but the UI uses the stencil.
        gl.Disable(GL_SCISSOR_TEST);
        // The scissor and the stencil write mask both limit a clear, so both are opened first.
        gl.StencilMask(0xFF);
        gl.ClearStencil(0);
        gl.Clear(GL_STENCIL_BUFFER_BIT);
    }
    // These start values match the state set up here, stencil test off and cut at -1, so leading
    // unmasked commands change nothing.
    ui::UiStencilOp lastOp = ui::UiStencilOp::None;
    int lastRef = 0;
    gl.Disable(GL_STENCIL_TEST);
    for (const auto& cmd : list.commands) {
        // With 100 indices, a command starting at 96 with 6 more reaches 102 and is skipped.
        if (static_cast<size_t>(cmd.firstIndex) + cmd.indexCount > list.indices.size() || cmd.indexCount == 0)
            continue;
        const ui::UiImage* image = nullptr;
        // An id not found in the list leaves the pointer null, which gives the white texture.
        if (cmd.image != 0)
            for (const auto* im : list.images)
                if (im && im->id == cmd.image) image = im;
        gl.BindTexture(GL_TEXTURE_2D, texture(image));
        if (cmd.clipW > 0) {
            gl.Enable(GL_SCISSOR_TEST);
            gl.Scissor(static_cast<GLint>(std::floor(cmd.clipX)), static_cast<GLint>(std::floor(cmd.clipY)),
                       static_cast<GLsizei>(std::ceil(cmd.clipW)),
                       static_cast<GLsizei>(std::ceil(cmd.clipH)));
        } else {
            gl.Disable(GL_SCISSOR_TEST);
        }
        if (cmd.stencil != lastOp || cmd.stencilRef != lastRef) {
            const bool shape = cmd.stencil != ui::UiStencilOp::None;
            if (shape || cmd.stencilRef > 0) {
                gl.Enable(GL_STENCIL_TEST);
                gl.StencilFunc(GL_EQUAL, cmd.stencilRef, 0xFF);
                // A Push at ref 0 raises the shape's pixels from 0 to 1, content at ref 1 then
                // draws only there, and a Pop at ref 1 lowers them to 0 again. A Push at ref 1
                // marks only pixels inside the outer shape, so masks nest.
                const GLenum pass = cmd.stencil == ui::UiStencilOp::Push  ? GL_INCR
                                    : cmd.stencil == ui::UiStencilOp::Pop ? GL_DECR
                                                                          : GL_KEEP;
                gl.StencilOp(GL_KEEP, GL_KEEP, pass);
            } else {
                gl.Disable(GL_STENCIL_TEST);
            }
            // Shapes write the stencil only, never colour.
            gl.ColorMask(!shape, !shape, !shape, !shape);
            gl.Uniform1f(alphaCut, shape ? 0.0f : -1.0f);
            lastOp = cmd.stencil;
            lastRef = cmd.stencilRef;
        }
        // The offset is in bytes, 4 per index: firstIndex 6 gives 24.
        gl.DrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.indexCount), GL_UNSIGNED_INT,
                        reinterpret_cast<const void*>(static_cast<size_t>(cmd.firstIndex) * 4));
        ++gl.drawCalls;
    }
    // A list ending in a shape or a clip would otherwise leave colour writes off or later clears
    // cut to the scissor. Depth test and culling stay disabled for the caller.
    gl.Disable(GL_SCISSOR_TEST);
    gl.Disable(GL_STENCIL_TEST);
    gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl.Disable(GL_BLEND);
    gl.BindVertexArray(0);
}

}  // namespace engine
