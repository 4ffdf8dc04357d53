/*
 * Draws one frame of the scene through GL and keeps the GPU copies of the meshes and textures it
 * needs. init() must succeed before anything is drawn, and shutdown() releases the buffers and
 * textures. render() picks the window or an off-screen target, then runs its passes in a fixed
 * order: opaque meshes, sky, transparent meshes, billboards, outlines, filters. present() is a
 * separate step, so more can be drawn into the frame before it is scaled up. The passes share one
 * GL state, so each relies on what the one before it leaves set.
 */
#include "engine/render/gl/SceneRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageFilters.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SkinnedMeshRenderer.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <tuple>

namespace engine {

namespace {

// Uploads to the bound array buffer into fresh storage, so the previous frame's draws never hold
// the upload up; the storage grows to twice the need when it is short.
void StreamToBoundArrayBuffer(const void* data, size_t bytes, size_t& capacity) {
    // From a capacity of 0, a need of 1000 bytes makes it 2000; a later 1500 keeps 2000 and a
    // later 2500 makes it 5000. The capacity does not shrink.
    if (bytes > capacity) capacity = bytes * 2;
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_DYNAMIC_DRAW);
    gl.BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

// Where a mesh's bounds land on a `w` x `h` screen, given its model-view-projection matrix.
struct ScreenBox {
    bool outside = false;                  // wholly beyond one side of the view volume: nothing of it is seen
    bool behind = false;                   // a corner lies behind the eye, so the box has no bound on screen
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // pixels from the bottom left, when not behind
    float across() const {
        // Infinity keeps a box that reaches behind the eye above any finite detail threshold, so
        // it is drawn with the full mesh.
        return behind ? std::numeric_limits<float>::infinity() : std::max(x1 - x0, y1 - y0);
    }
};

// Carries the eight corners of the bounds into clip space and takes the smallest screen rectangle
// around them. The rectangle is not clipped to the screen, so its sides may be negative or beyond
// `w` and `h`.
ScreenBox Project(const Bounds& local, const glm::mat4& mvp, int w, int h) {
    ScreenBox box;
    int out[6] = {0, 0, 0, 0, 0, 0};
    float nx0 = 1e30f, ny0 = 1e30f, nx1 = -1e30f, ny1 = -1e30f;
    for (int k = 0; k < 8; ++k) {
        // The bits of k choose the corner: k = 5 is binary 101, so it takes the maximum x, the
        // minimum y and the maximum z.
        const glm::vec4 c =
            mvp * glm::vec4(k & 1 ? local.max().x : local.min().x, k & 2 ? local.max().y : local.min().y,
                            k & 4 ? local.max().z : local.min().z, 1.0f);
        // Each entry counts the corners beyond one side of the view volume. Comparing with w
        // before dividing keeps the test valid for corners behind the eye as well.
        out[0] += c.x < -c.w;
        out[1] += c.x > c.w;
        out[2] += c.y < -c.w;
        out[3] += c.y > c.w;
        out[4] += c.z < -c.w;
        out[5] += c.z > c.w;
        // Dividing by a w near or below zero would throw the corner to a meaningless place, so it
        // is left out of the rectangle and the whole box is flagged instead.
        if (c.w <= 1e-6f) {
            box.behind = true;
            continue;
        }
        nx0 = std::min(nx0, c.x / c.w);
        nx1 = std::max(nx1, c.x / c.w);
        ny0 = std::min(ny0, c.y / c.w);
        ny1 = std::max(ny1, c.y / c.w);
    }
    // Outside needs all eight corners beyond the same side. A box that misses the view diagonally,
    // some corners past one side and the rest past another, is still drawn, which costs time but
    // loses nothing.
    for (int n : out) box.outside = box.outside || n == 8;
    if (!box.behind) {
        // Maps -1..1 to pixels: on a screen 800 wide, -0.5 becomes 200 and 0.25 becomes 500.
        box.x0 = (nx0 * 0.5f + 0.5f) * static_cast<float>(w);
        box.x1 = (nx1 * 0.5f + 0.5f) * static_cast<float>(w);
        box.y0 = (ny0 * 0.5f + 0.5f) * static_cast<float>(h);
        box.y1 = (ny1 * 0.5f + 0.5f) * static_cast<float>(h);
    }
    return box;
}

// The mesh to draw for one that spans `box` on screen: the coarsest stand-in small enough.
const Mesh* Detail(const Mesh* mesh, const ScreenBox& box) {
    // A stand-in has one sub-mesh, so only a mesh of one material may use it.
    if (mesh->subMeshes.size() > 1) return mesh;
    const float across = box.across();
    while (mesh->coarse && across < mesh->coarseBelowPixels) mesh = mesh->coarse.get();
    return mesh;
}

// Must match the copies and attribute offsets in gpuMesh(): 12 + 12 + 4 + 8 = 36 bytes.
constexpr GLsizei kMeshStride = 36;  // position 12, normal 12, colour 4, uv 8
// Must match what the quad builder in drawBillboards() appends and the attribute layout init()
// gives dynVao_.
constexpr int kBillboardFloats = 9;  // position 3, uv 2, colour 4

struct BlendState {
    bool blend;
    GLenum src, dst;
};

BlendState BlendFor(const Material& m) {
    if (m.shader() == ShaderKind::Additive) return {true, GL_SRC_ALPHA, GL_ONE};
    if (m.shader() == ShaderKind::Transparent) return {true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
    // The factors are placeholders here, as ApplyBlend() does not read them when blending is off.
    return {false, GL_ONE, GL_ZERO};
}

void ApplyBlend(const BlendState& b) {
    if (b.blend) {
        gl.Enable(GL_BLEND);
        gl.BlendFunc(b.src, b.dst);
    } else {
        gl.Disable(GL_BLEND);
    }
}

}  // namespace

// One instanced draw: a sub-mesh with a material, at every matrix from `first` on.
struct SceneRenderer::Batch {
    const Mesh* mesh;
    const Material* material;
    uint32_t subMesh;
    // A range in instanceData_. Sorting moves the batches but not the matrices, so the range stays
    // valid.
    size_t first = 0, count = 0;
};

SceneRenderer::SceneRenderer() = default;
SceneRenderer::~SceneRenderer() = default;

std::string SceneRenderer::init() {
    // The flat program is what everything falls back to, so it alone must build.
    if (std::string e = flat_.buildFromFiles("flat", "mesh.vert", "flat.frag"); !e.empty()) return e;
    // One failing variant turns lit drawing off for all four, and drawMeshes() then uses the flat
    // program for every mesh. That is logged but does not fail init().
    litReady_ = true;
    // v runs through every combination of the texture and fog bits, and drawMeshes() later
    // rebuilds the same number from the material and the fog setting to find its program.
    for (int v = 0; v < 4; ++v) {
        const std::string defines =
            std::string(v & kLitTextured ? "#define TEXTURED\n" : "") + (v & kLitFog ? "#define FOG\n" : "");
        if (std::string e = lit_[v].buildFromFiles("lit", "mesh.vert", "lit.frag", defines); !e.empty()) {
            Log::Error("shader failed to build, drawing meshes magenta: " + e);
            litReady_ = false;
            break;
        }
    }
    // Unlike the lit variants these have no replacement, so the first one that does not build ends
    // init() with its error and ready_ stays false.
    const std::pair<GlProgram*, std::pair<const char*, const char*>> programs[] = {
        {&sky_, {"sky.vert", "sky.frag"}},
        {&billboard_, {"billboard.vert", "billboard.frag"}},
        {&copy_, {"fullscreen.vert", "copy.frag"}},
        {&radialBlur_, {"fullscreen.vert", "radial_blur.frag"}},
        {&rainbow_, {"fullscreen.vert", "rainbow.frag"}},
        {&comic_, {"fullscreen.vert", "comic.frag"}},
        {&outlineMask_, {"outline_mask.vert", "outline_mask.frag"}},
        {&outlineEdge_, {"fullscreen.vert", "outline_edge.frag"}},
    };
    for (const auto& [prog, src] : programs)
        if (std::string e = prog->buildFromFiles("built-in", src.first, src.second); !e.empty()) return e;
    // The usual outline's variant now; others when first drawn.
    if (!hardEdgeProgram(3.0f).valid()) return "built-in: the outline edge search did not build";

    // Has no attributes enabled. fullScreen() binds it because a core profile refuses to draw
    // without a vertex array, even when the shader reads no buffer.
    gl.GenVertexArrays(1, &emptyVao_);
    gl.GenBuffers(1, &instanceVbo_);
    gl.GenVertexArrays(1, &dynVao_);
    gl.GenBuffers(1, &dynVbo_);
    // A vertex array remembers the buffer bound at the time of each attribute pointer call, so
    // this layout is set once and drawBillboards() only refills dynVbo_.
    gl.BindVertexArray(dynVao_);
    gl.BindBuffer(GL_ARRAY_BUFFER, dynVbo_);
    const GLsizei stride = kBillboardFloats * sizeof(float);
    gl.EnableVertexAttribArray(0);
    gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    gl.EnableVertexAttribArray(1);
    gl.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                           reinterpret_cast<const void*>(3 * sizeof(float)));
    gl.EnableVertexAttribArray(2);
    gl.VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                           reinterpret_cast<const void*>(5 * sizeof(float)));
    gl.GenBuffers(1, &maskVbo_);
    gl.GenVertexArrays(1, &rectVao_);
    gl.GenBuffers(1, &rectVbo_);
    gl.BindVertexArray(rectVao_);
    gl.BindBuffer(GL_ARRAY_BUFFER, rectVbo_);
    gl.EnableVertexAttribArray(0);
    // Two floats per vertex, already in clip space: the hard outline pass computes them on the
    // CPU.
    gl.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    gl.BindVertexArray(0);

    // A single white pixel stands in for a missing texture, so gpuTexture() has something to
    // return for null.
    const uint8_t white[4] = {255, 255, 255, 255};
    gl.GenTextures(1, &white_);
    gl.BindTexture(GL_TEXTURE_2D, white_);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // The default minifying filter expects mipmaps, and a texture with one level would count as
    // incomplete under it.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    ready_ = true;
    return {};
}

void SceneRenderer::shutdown() {
    // Covers a second call and a call after a failed init(), since ready_ is set only at the very
    // end of init().
    if (!ready_) return;
    for (auto& [id, m] : meshes_) {
        gl.DeleteVertexArrays(1, &m.vao);
        gl.DeleteBuffers(1, &m.vbo);
        gl.DeleteBuffers(1, &m.ibo);
    }
    meshes_.clear();
    for (auto& [id, t] : textures_) gl.DeleteTextures(1, &t);
    textures_.clear();
    // freeTarget() skips names that are zero, so targets that were never needed are fine in this
    // list.
    for (Target* t : {&scene_, &ping_, &pong_, &mask_}) freeTarget(*t);
    gl.DeleteVertexArrays(1, &emptyVao_);
    gl.DeleteVertexArrays(1, &dynVao_);
    gl.DeleteBuffers(1, &instanceVbo_);
    gl.DeleteBuffers(1, &dynVbo_);
    gl.DeleteBuffers(1, &maskVbo_);
    gl.DeleteVertexArrays(1, &rectVao_);
    gl.DeleteBuffers(1, &rectVbo_);
    gl.DeleteTextures(1, &white_);
    ready_ = false;
}

// --- GPU caches -------------------------------------------------------------------------------

SceneRenderer::GpuMesh& SceneRenderer::gpuMesh(const Mesh& mesh) {
    // The lookup inserts an empty entry for a mesh not seen before; a zero vertex array is what
    // marks it as new.
    GpuMesh& g = meshes_[mesh.id()];
    // The version tells whether the mesh changed since its upload. A changed mesh refills the same
    // GL buffers, so its names stay the same for its whole life.
    if (g.vao && g.version == mesh.version()) return g;
    if (!g.vao) {
        gl.GenVertexArrays(1, &g.vao);
        gl.GenBuffers(1, &g.vbo);
        gl.GenBuffers(1, &g.ibo);
    }
    // Interleaves the mesh's separate arrays into one vertex record each. Positions set the vertex
    // count; where another array is shorter, the rest gets an upward normal, white, or a zero
    // texture coordinate.
    std::vector<uint8_t> bytes(mesh.positions.size() * kMeshStride);
    for (size_t i = 0; i < mesh.positions.size(); ++i) {
        uint8_t* v = bytes.data() + i * kMeshStride;
        const Vector3 n = i < mesh.normals.size() ? mesh.normals[i] : Vector3(0, 1, 0);
        const Color32 c = i < mesh.colors.size() ? mesh.colors[i] : Color32(255, 255, 255, 255);
        const Vector2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : Vector2(0.0f);
        std::memcpy(v, &mesh.positions[i], 12);
        std::memcpy(v + 12, &n, 12);
        std::memcpy(v + 24, &c, 4);
        std::memcpy(v + 28, &uv, 8);
    }
    // Bound before the index buffer, because the index buffer binding is stored in the vertex
    // array that is current.
    gl.BindVertexArray(g.vao);
    gl.BindBuffer(GL_ARRAY_BUFFER, g.vbo);
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes.size()), bytes.data(), GL_STATIC_DRAW);
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * 4),
                  mesh.indices.data(), GL_STATIC_DRAW);
    gl.EnableVertexAttribArray(0);
    gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kMeshStride, nullptr);
    gl.EnableVertexAttribArray(1);
    gl.VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, kMeshStride, reinterpret_cast<const void*>(12));
    gl.EnableVertexAttribArray(2);
    // Normalised, so colour bytes 0..255 reach the shader as 0..1.
    gl.VertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, kMeshStride, reinterpret_cast<const void*>(24));
    gl.EnableVertexAttribArray(3);
    gl.VertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, kMeshStride, reinterpret_cast<const void*>(28));
    gl.BindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    // A matrix attribute takes four slots, one per column, here 4 to 7. The divisor makes them
    // advance per instance instead of per vertex. Their pointers are left to each draw, since the
    // offset depends on the batch.
    for (GLuint i = 0; i < 4; ++i) {
        gl.EnableVertexAttribArray(4 + i);
        gl.VertexAttribDivisor(4 + i, 1);
    }
    gl.BindVertexArray(0);
    g.version = mesh.version();
    return g;
}

GLuint SceneRenderer::gpuTexture(const Texture* t) {
    if (!t) return white_;
    // Cached by id alone, without a version check as meshes have: the pixels are those the texture
    // held at its first use.
    auto it = textures_.find(t->id());
    if (it != textures_.end()) return it->second;
    GLuint id = 0;
    gl.GenTextures(1, &id);
    gl.BindTexture(GL_TEXTURE_2D, id);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Mesh UVs have v = 0 at the image's bottom row; GL's first row is t = 0, so bottom first.
    const size_t row = static_cast<size_t>(t->width()) * 4;
    // Row y is taken from row height - 1 - y: in an image 4 rows high, row 0 of the upload is row
    // 3 of the source.
    std::vector<uint8_t> flipped(t->rgba().size());
    for (int y = 0; y < t->height(); ++y)
        std::memcpy(flipped.data() + static_cast<size_t>(y) * row,
                    t->rgba().data() + static_cast<size_t>(t->height() - 1 - y) * row, row);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width(), t->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                  flipped.data());
    // Only one level is uploaded, so the minifying filter must be one that needs no mipmaps.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    textures_.emplace(t->id(), id);
    return id;
}

void SceneRenderer::warmUp(const Material& m) {
    // Asking for the texture is enough, since gpuTexture() uploads on a miss. Before init() there
    // is no context to upload to, so the call does nothing.
    if (ready_) gpuTexture(m.mainTexture().get());
}

// Makes the target exist at the given size, rebuilding it only when the size changes. The depth
// wish is not part of that check, so a target must be requested with the same `withDepth` each
// time. A rebuild changes the framebuffer and texture bindings while a reuse does not, so callers
// bind what they need afterwards.
void SceneRenderer::ensureTarget(Target& t, int w, int h, bool withDepth) {
    if (t.fbo && t.w == w && t.h == h) return;
    freeTarget(t);
    t.w = w;
    t.h = h;
    gl.GenFramebuffers(1, &t.fbo);
    gl.BindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    gl.GenTextures(1, &t.color);
    gl.BindTexture(GL_TEXTURE_2D, t.color);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Clamped, so a filter sampling past the border repeats the edge pixel and does not fetch from
    // the opposite side.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    if (withDepth) {
        gl.GenRenderbuffers(1, &t.depth);
        gl.BindRenderbuffer(GL_RENDERBUFFER, t.depth);
        // With a stencil: the UI's image masks draw into this target when it is the frame.
        gl.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
        gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    }
    if (gl.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::Error("render target " + std::to_string(w) + "x" + std::to_string(h) + " is incomplete");
}

void SceneRenderer::freeTarget(Target& t) {
    if (t.fbo) gl.DeleteFramebuffers(1, &t.fbo);
    if (t.color) gl.DeleteTextures(1, &t.color);
    if (t.depth) gl.DeleteRenderbuffers(1, &t.depth);
    // Zeroing the names makes a second call harmless and has ensureTarget() build anew.
    t = Target{};
}

// --- frame passes -----------------------------------------------------------------------------

void SceneRenderer::render(int width, int height, float time, int outWidth, int outHeight) {
    stats_ = Stats{};
    gl.drawCalls = 0;
    // Reset before the early return below, so a frame that is not drawn leaves present() nothing
    // to copy.
    frameFbo_ = 0;
    scaled_ = false;
    if (!ready_ || width < 1 || height < 1) return;
    viewW_ = width;
    viewH_ = height;
    Camera* cam = Camera::main();
    // Straight to the window when nothing needs the picture afterwards: a full-screen copy is a
    // real cost on a software rasteriser. A lowered rendering resolution draws into a target of
    // its own size and is scaled up by present().
    scaled_ = outWidth > 0 && outHeight > 0 && (outWidth != width || outHeight != height);
    // The filters sample the finished picture, which the window's own buffer cannot offer as a
    // texture, so they force the off-screen target too.
    const bool filtered = cam && anyFilterOn(*cam);
    if (filtered || scaled_) {
        ensureTarget(scene_, width, height, true);
        frameFbo_ = scene_.fbo;
    }
    gl.BindFramebuffer(GL_FRAMEBUFFER, frameFbo_);
    gl.Viewport(0, 0, width, height);
    // Clearing obeys the write masks and the scissor rectangle, so all of them are opened first;
    // otherwise parts of the last picture could survive.
    gl.DepthMask(GL_TRUE);
    gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl.Disable(GL_SCISSOR_TEST);
    // A sky camera, or no camera at all, gets black. Under a sky the colour goes unused, as the
    // colour buffer is not cleared then.
    const Color bg =
        cam && cam->clearFlags == CameraClearFlags::SolidColor ? cam->backgroundColor : Color::black();
    gl.ClearColor(bg.r, bg.g, bg.b, 1.0f);
    // The sky covers every pixel the meshes leave, so under a sky only depth needs clearing; the
    // stencil goes with it, since clearing both is one pass and depth alone must keep it.
    gl.StencilMask(0xFF);
    gl.ClearStencil(0);
    const bool underSky = cam && cam->clearFlags == CameraClearFlags::Skybox;
    gl.Clear((underSky ? 0 : GL_COLOR_BUFFER_BIT) | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    // Without a camera the frame is just the cleared target, which stays bound and is still scaled
    // up by present() when needed.
    if (!cam) return;

    const glm::mat4 viewProj = cam->projectionMatrix() * cam->worldToCameraMatrix();
    gl.Enable(GL_DEPTH_TEST);
    gl.DepthFunc(GL_LEQUAL);
    gl.Enable(GL_CULL_FACE);
    gl.CullFace(GL_BACK);
    // Outward faces wind clockwise on screen in this left-handed world.
    gl.FrontFace(GL_CW);
    // The sky goes between the opaque and the transparent meshes (and before everything when
    // nothing is drawn), so the meshes' depth hides it where they stand.
    bool skyDrawn = cam->clearFlags != CameraClearFlags::Skybox;
    // Runs at most once per frame: drawMeshes() calls it ahead of its first transparent batch, and
    // the call after it covers frames that have none. drawSky() turns culling off, so it is turned
    // on again for the transparent meshes that follow.
    auto sky = [&] {
        if (skyDrawn) return;
        skyDrawn = true;
        drawSky(*cam, viewProj);
        gl.Enable(GL_CULL_FACE);
    };
    drawMeshes(*cam, viewProj, sky);
    sky();
    // Billboards and shadow discs are single quads seen from either side.
    gl.Disable(GL_CULL_FACE);
    drawBillboards(*cam, viewProj);
    // Ahead of the filters, so the outlines are part of the picture that gets filtered.
    drawOutlines(viewProj, width, height, frameFbo_);
    gl.Disable(GL_DEPTH_TEST);
    if (filtered) {
        // The result is one of the filter targets and not scene_.color, because at least one
        // filter is on here. That is what allows copying it back into scene_: reading a texture
        // while drawing into it is undefined in GL.
        const GLuint finalTex = applyFilters(scene_.color, width, height, time);
        // The filtered picture becomes the frame: the window, or the scene target to scale up.
        frameFbo_ = scaled_ ? scene_.fbo : 0;
        copyTo(frameFbo_, finalTex, width, height);
    }
    gl.BindFramebuffer(GL_FRAMEBUFFER, frameFbo_);
    // An interim count; present() takes it again so that its own copy and whatever was drawn in
    // between are included.
    stats_.drawCalls = gl.drawCalls;
    // Keys of meshes and materials no longer drawn would pile up over a long run.
    if (groups_.size() > 512) std::erase_if(groups_, [](const auto& g) { return g.second.empty(); });
    // An empty list was not used by the last outline group that filled the map, so dropping it
    // costs at most a new allocation later.
    if (maskGroups_.size() > 64) std::erase_if(maskGroups_, [](const auto& g) { return g.second.empty(); });
    if (billboardVerts_.size() > 64)
        std::erase_if(billboardVerts_, [](const auto& g) { return g.second.empty(); });
}

// Stretches the off-screen picture over the window, smoothed by the target's linear filter. It
// must run after everything meant for the frame has been drawn into frameBuffer(); when the frame
// went straight to the window it does nothing.
void SceneRenderer::present(int outWidth, int outHeight) {
    if (!ready_ || !scaled_) return;
    copyTo(0, scene_.color, outWidth, outHeight);
    stats_.drawCalls = gl.drawCalls;
}

// Replaces every pixel of a `w` x `h` target with the texture, which is why the depth test,
// blending and the scissor are all turned off. They stay off afterwards, and the texture must not
// be the one `fbo` draws into.
void SceneRenderer::copyTo(GLuint fbo, GLuint texture, int w, int h) {
    gl.BindFramebuffer(GL_FRAMEBUFFER, fbo);
    gl.Viewport(0, 0, w, h);
    gl.Disable(GL_DEPTH_TEST);
    gl.Disable(GL_BLEND);
    gl.Disable(GL_SCISSOR_TEST);
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindTexture(GL_TEXTURE_2D, texture);
    copy_.use();
    gl.Uniform1i(copy_.uniform("uTex"), 0);
    fullScreen(copy_);
}

// Must name the same filters as applyFilters(). One missing here would be skipped whenever it is
// the only one on, since render() would not call applyFilters().
bool SceneRenderer::anyFilterOn(const Camera& cam) const {
    GameObject* go = cam.gameObject();
    auto on = [](const Behaviour* b) { return b && b->enabled(); };
    return on(go->GetComponent<FastRadialBlurFilter>()) || on(go->GetComponent<RainbowVisionFilter>()) ||
           on(go->GetComponent<ComicFlashFilter>());
}

// Draws three vertices with no buffer behind them, so the vertex shader has only the vertex index
// to place them by. The program must already be in use with its uniforms set; the argument is not
// read.
void SceneRenderer::fullScreen(GlProgram&) {
    gl.BindVertexArray(emptyVao_);
    gl.DrawArrays(GL_TRIANGLES, 0, 3);
    ++gl.drawCalls;
    gl.BindVertexArray(0);
}

void SceneRenderer::drawSky(const Camera& cam, const glm::mat4& viewProj) {
    gl.Enable(GL_DEPTH_TEST);
    gl.DepthFunc(GL_LEQUAL);
    gl.Disable(GL_CULL_FACE);
    gl.Disable(GL_BLEND);
    // The sky is tested against the meshes' depth but must not write its own, or it could hide the
    // transparent meshes and billboards drawn later.
    gl.DepthMask(GL_FALSE);
    sky_.use();
    // The inverse leads from a point in clip space back to the world, so a full-screen shape can
    // be given a view direction per pixel.
    const glm::mat4 inv = glm::inverse(viewProj);
    const Vector3 eye = cam.transform()->position();
    gl.UniformMatrix4fv(sky_.uniform("uInvViewProj"), 1, GL_FALSE, glm::value_ptr(inv));
    gl.Uniform3f(sky_.uniform("uCamPos"), eye.x, eye.y, eye.z);
    gl.Uniform3f(sky_.uniform("uTop"), cam.skyTopColor.r, cam.skyTopColor.g, cam.skyTopColor.b);
    gl.Uniform3f(sky_.uniform("uHorizon"), cam.skyHorizonColor.r, cam.skyHorizonColor.g,
                 cam.skyHorizonColor.b);
    fullScreen(sky_);
    gl.DepthMask(GL_TRUE);
}

// Sets what differs from one material to the next; what stays the same for a frame is set in
// drawMeshes(). The program must be in use already, because GL sets uniforms on the current one.
void SceneRenderer::setMaterialUniforms(GlProgram& p, const Material& m) {
    const Color c = m.color();
    gl.Uniform4f(p.uniform("uColor"), c.r, c.g, c.b, c.a);
    // Without a texture the sampler is left alone: drawMeshes() then picks a variant built without
    // TEXTURED.
    if (m.mainTexture()) {
        gl.ActiveTexture(GL_TEXTURE0);
        gl.BindTexture(GL_TEXTURE_2D, gpuTexture(m.mainTexture().get()));
        gl.Uniform1i(p.uniform("uTex"), 0);
    }
    const bool lit = m.shader() == ShaderKind::LitColor || m.shader() == ShaderKind::LitTexture;
    gl.Uniform1i(p.uniform("uLit"), lit ? 1 : 0);
}

void SceneRenderer::drawMeshes(const Camera& cam, const glm::mat4& viewProj,
                               const std::function<void()>& beforeTransparent) {
    // Gather every visible part into (mesh, material, sub-mesh) groups: one instanced draw each.
    // The groups live across frames (emptied, not freed) so a steady scene allocates nothing.
    auto& groups = groups_;
    for (auto& [key, mats] : groups) mats.clear();
    auto& parts = parts_;
    // Culls one mesh placed by `m`, picks its level of detail and files the matrix under its
    // groups. A slot of SIZE_MAX means the whole mesh with a material per sub-mesh; any other slot
    // is a single part drawn with that one material. Three sub-meshes seen ten times give three
    // groups of ten matrices, so three draws instead of thirty.
    auto add = [&](const Mesh* mesh, const Renderer& r, size_t slot, const glm::mat4& m) {
        const ScreenBox box = Project(mesh->bounds(), viewProj * m, viewW_, viewH_);
        if (box.outside) return;
        mesh = Detail(mesh, box);
        // Counted after the detail choice, since it has to fit the mesh that is drawn. A mesh
        // without sub-meshes counts as one, and the draw below then takes all its indices.
        const size_t subs = std::max<size_t>(1, mesh->subMeshes.size());
        if (slot == SIZE_MAX) {
            for (size_t s = 0; s < subs; ++s)
                groups[{mesh, r.materialFor(s).get(), static_cast<uint32_t>(s)}].push_back(m);
        } else {
            groups[{mesh, r.materialFor(slot).get(), 0}].push_back(m);
        }
    };
    for (Renderer* r : FindObjectsOfType<Renderer>()) {
        if (!r->enabled()) continue;
        if (auto* mr = dynamic_cast<MeshRenderer*>(r)) {
            if (mr->mesh) add(mr->mesh.get(), *mr, SIZE_MAX, mr->transform()->localToWorldMatrix());
        } else if (auto* sr = dynamic_cast<SkinnedMeshRenderer*>(r)) {
            // parts_ is scratch space shared with drawOutlineGroup(), so it is emptied before each
            // use.
            parts.clear();
            sr->placeParts(parts);
            for (const auto& p : parts) add(p.mesh, *sr, static_cast<size_t>(p.slot), p.localToWorld);
        }
    }
    batches_.clear();
    instanceData_.clear();
    for (auto& [key, mats] : groups) {
        // Keys are plain pointers kept from earlier frames, and the mesh or material behind an
        // empty group may be gone. Skipping it here keeps such a pointer from being followed.
        if (mats.empty()) continue;
        // `first` is read before the matrices are appended: groups of 10 and 4 start at 0 and 10.
        Batch b{std::get<0>(key), std::get<1>(key), std::get<2>(key), instanceData_.size(), mats.size()};
        instanceData_.insert(instanceData_.end(), mats.begin(), mats.end());
        batches_.push_back(b);
    }
    // Opaque first, small before large: characters and props stand in front of the ground and
    // the walls, whose hidden pixels the depth test then skips. Then transparent ones far to
    // near so they blend over what is behind.
    const Vector3 eye = cam.transform()->position();
    // The diagonal of the bounds times the largest axis scale, taken from the batch's first
    // instance only. A diagonal of 2 scaled by 3 counts as 6. It is just an ordering hint, so an
    // estimate will do.
    auto size = [&](const Batch& x) {
        const glm::mat4& m = instanceData_[x.first];
        const float scale = std::max(
            {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
        return glm::length(x.mesh->bounds().size()) * scale;
    };
    // Every opaque batch has to come before every transparent one: the loop below relies on that
    // to draw the sky once and to switch depth writes once.
    std::stable_sort(batches_.begin(), batches_.end(), [&](const Batch& a, const Batch& b) {
        if (a.material->transparent() != b.material->transparent()) return !a.material->transparent();
        if (!a.material->transparent()) return size(a) < size(b);
        // A batch is ranked as a whole by the position of its first instance, the fourth column of
        // that matrix.
        auto dist = [&](const Batch& x) { return glm::length(Vector3(instanceData_[x.first][3]) - eye); };
        return dist(a) > dist(b);
    });
    // Nothing to draw also means the sky callback has not run; render() calls it again after this
    // method, so the sky still appears.
    if (instanceData_.empty()) return;
    // One upload holds the matrices of every batch, already in the order their `first` offsets
    // refer to.
    gl.BindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    StreamToBoundArrayBuffer(instanceData_.data(), instanceData_.size() * sizeof(glm::mat4),
                             instanceCapacity_);

    const Light* light = Light::active();
    // With no active light a fixed one shines from above, so lit meshes still show their shape.
    Vector3 dir = light ? light->transform()->forward() : Vector3(0.3f, -0.8f, 0.5f);
    dir = glm::normalize(dir);
    const Color lc = light ? light->color * light->intensity : Color(0.9f, 0.9f, 0.9f, 1.0f);
    const Color amb = RenderSettings::ambientLight;
    // A variant per texture and fog: a program without either interpolates less per pixel.
    // Each one used gets the frame's uniforms when first used.
    bool primed[4] = {false, false, false, false};
    GlProgram* current = nullptr;
    // Switches to the program for a material and returns it, doing nothing when it is already
    // current. The flat program, chosen when the lit ones did not build, has no primed flag and so
    // gets the frame's uniforms at each switch to it.
    auto use = [&](const Material* m) -> GlProgram& {
        const int v =
            !litReady_ ? -1 : (m->mainTexture() ? kLitTextured : 0) | (RenderSettings::fog ? kLitFog : 0);
        GlProgram& p = v < 0 ? flat_ : lit_[v];
        if (&p == current) return p;
        current = &p;
        p.use();
        // GL keeps uniform values with their program, so coming back to a variant primed earlier
        // in this frame needs no new upload.
        if (v >= 0 && primed[v]) return p;
        if (v >= 0) primed[v] = true;
        gl.UniformMatrix4fv(p.uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
        gl.Uniform3f(p.uniform("uLightDir"), dir.x, dir.y, dir.z);
        gl.Uniform3f(p.uniform("uLightColor"), lc.r, lc.g, lc.b);
        gl.Uniform3f(p.uniform("uAmbient"), amb.r, amb.g, amb.b);
        gl.Uniform3f(p.uniform("uFog"), RenderSettings::fogStartDistance, RenderSettings::fogEndDistance,
                     1.0f);
        gl.Uniform3f(p.uniform("uFogColor"), RenderSettings::fogColor.r, RenderSettings::fogColor.g,
                     RenderSettings::fogColor.b);
        gl.Uniform3f(p.uniform("uCamPos"), eye.x, eye.y, eye.z);
        return p;
    };

    // Mirrors GL's depth mask. Opaque meshes write depth; transparent ones only test against it,
    // so they do not hide one another.
    bool depthWrite = true;
    for (const Batch& b : batches_) {
        const bool transparent = b.material->transparent();
        // True just once, at the first transparent batch, since depthWrite turns false right below
        // and no opaque batch follows.
        if (transparent && depthWrite) {
            beforeTransparent();
            current = nullptr;  // the sky used a program of its own
        }
        GlProgram& p = use(b.material);
        // Equal means the mask is wrong for this batch. Opaque with writing on is false == true,
        // no change; the first transparent batch is true == true, so writing goes off; the next is
        // true == false, no change.
        if (transparent == depthWrite) {
            depthWrite = !transparent;
            gl.DepthMask(depthWrite ? GL_TRUE : GL_FALSE);
        }
        ApplyBlend(BlendFor(*b.material));
        if (litReady_)
            setMaterialUniforms(p, *b.material);
        else
            gl.Uniform4f(p.uniform("uColor"), 1, 0, 1, 1);
        // Fetched before the bindings below, because an upload in there changes the buffer binding
        // and leaves no vertex array bound.
        GpuMesh& g = gpuMesh(*b.mesh);
        gl.BindVertexArray(g.vao);
        // Attribute pointers capture the buffer bound at this moment, so the instance buffer must
        // be bound ahead of the loop. The byte offset makes the draw start at the batch's own
        // matrices: for `first` = 10, column 2 begins at 10 * 64 + 2 * 16 = 672.
        gl.BindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        for (GLuint i = 0; i < 4; ++i)
            gl.VertexAttribPointer(
                4 + i, 4, GL_FLOAT, GL_FALSE, sizeof(glm::mat4),
                reinterpret_cast<const void*>(b.first * sizeof(glm::mat4) + i * sizeof(glm::vec4)));
        // The whole index list, unless the mesh has a sub-mesh of that number.
        SubMesh sm{0, static_cast<uint32_t>(b.mesh->indices.size())};
        if (b.subMesh < b.mesh->subMeshes.size()) sm = b.mesh->subMeshes[b.subMesh];
        // Indices are 32 bits wide, so the first index times 4 is the byte offset.
        gl.DrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(sm.indexCount), GL_UNSIGNED_INT,
                                 reinterpret_cast<const void*>(static_cast<size_t>(sm.firstIndex) * 4),
                                 static_cast<GLsizei>(b.count));
        ++gl.drawCalls;
        stats_.instances += static_cast<int>(b.count);
    }
    gl.BindVertexArray(0);
    // Depth writes have to be on again for whatever follows: the sky may still be due, and the
    // next frame's depth clear needs them.
    gl.DepthMask(GL_TRUE);
    gl.Disable(GL_BLEND);
}

void SceneRenderer::drawBillboards(const Camera& cam, const glm::mat4& viewProj) {
    // Camera-facing quads for particles, flat ground discs for blob shadows; one draw per material.
    const Vector3 right = cam.transform()->right(), up = cam.transform()->up();
    auto& byMaterial = billboardVerts_;
    // Emptied but not freed, so the vectors keep their storage from frame to frame.
    for (auto& [m, verts] : byMaterial) verts.clear();
    // Appends two triangles, 0-1-2 and 0-2-3, for a quad centred on `c`. `ax` and `ay` are half
    // its width and height, so the corners lie at plus and minus each. Six vertices of nine floats
    // make 54 floats a quad.
    auto quad = [](std::vector<float>& out, const Vector3& c, const Vector3& ax, const Vector3& ay,
                   const Color& col) {
        const Vector3 corners[4] = {c - ax - ay, c + ax - ay, c + ax + ay, c - ax + ay};
        const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int i : {0, 1, 2, 0, 2, 3}) {
            out.insert(out.end(), {corners[i].x, corners[i].y, corners[i].z, uv[i][0], uv[i][1], col.r, col.g,
                                   col.b, col.a});
        }
    };
    // One material for all blob shadows, kept for the whole run, so its address is a steady key
    // and all shadows share a single draw.
    static const std::shared_ptr<Material> shadow = [] {
        auto m = std::make_shared<Material>("Blob shadow", ShaderKind::Transparent);
        m->setColor(Color(0, 0, 0, 0.45f));
        return m;
    }();
    for (Renderer* r : FindObjectsOfType<Renderer>()) {
        if (!r->enabled() || !r->blobShadow) continue;
        const Bounds b = r->bounds();
        // Follows the wider horizontal half-size: extents of 0.5 and 0.8 give a radius of 1.3 *
        // 0.8 = 1.04.
        const float radius = 1.3f * std::max(b.extents().x, b.extents().z);
        // The disc lies on the configured ground height whatever the object's own height is,
        // raised by 0.05 so it does not flicker against a ground surface at that height.
        const Vector3 c(b.center().x, RenderSettings::shadowGroundHeight + 0.05f, b.center().z);
        quad(byMaterial[shadow.get()], c, Vector3(radius, 0, 0), Vector3(0, 0, radius), Color::white());
    }
    for (const auto& ref : ParticleSystem::live()) {
        ParticleSystem* ps = ref.get();
        // live() may still hold a reference whose system is gone, which shows up as null.
        if (!ps || !ps->isActiveAndEnabled() || ps->particles().empty()) continue;
        const Material* m = ps->material ? ps->material.get() : nullptr;
        static const std::shared_ptr<Material> defaultParticle = [] {
            return std::make_shared<Material>("Default particle", ShaderKind::Transparent);
        }();
        if (!m) m = defaultParticle.get();
        auto& out = byMaterial[m];
        for (const Particle& p : ps->particles()) {
            const float half = 0.5f * ps->worldSize(p);
            const float a = glm::radians(p.rotation);
            // Turns the camera's right and up axes by the particle's angle. At 90 degrees `ax`
            // points along up and `ay` along minus right, so the quad rotates but still faces the
            // camera.
            const Vector3 ax = (right * std::cos(a) + up * std::sin(a)) * half;
            const Vector3 ay = (up * std::cos(a) - right * std::sin(a)) * half;
            quad(out, ps->worldPosition(p), ax, ay, p.currentColor);
            ++stats_.particles;
        }
    }
    // The map keeps its keys between frames, so its size says nothing about whether there is
    // something to draw.
    bool any = false;
    for (const auto& [m, verts] : byMaterial) any = any || !verts.empty();
    if (!any) return;
    billboard_.use();
    gl.UniformMatrix4fv(billboard_.uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    // The depth test stays on, so meshes in front still hide the quads, but the quads leave no
    // depth and cannot cut holes into one another.
    gl.DepthMask(GL_FALSE);
    gl.BindVertexArray(dynVao_);
    gl.BindBuffer(GL_ARRAY_BUFFER, dynVbo_);
    // One upload for every material's quads: rewriting a buffer between draws that still use
    // it makes the driver copy it each time.
    dynData_.clear();
    // Joined in the map's own order, and the draw loop below walks the same unchanged map, so a
    // running vertex count finds each material's part. With 2 quads and then 3, the second draw
    // starts at vertex 12 and takes 18.
    for (const auto& [m, verts] : byMaterial) dynData_.insert(dynData_.end(), verts.begin(), verts.end());
    StreamToBoundArrayBuffer(dynData_.data(), dynData_.size() * sizeof(float), dynCapacity_);
    GLint firstVertex = 0;
    for (const auto& [m, verts] : byMaterial) {
        if (verts.empty()) continue;
        const GLint count = static_cast<GLint>(verts.size() / kBillboardFloats);
        BlendState bs = BlendFor(*m);
        // A material of an opaque kind is blended by alpha here all the same; otherwise the full
        // square of each quad would overwrite what is behind it.
        if (!bs.blend) bs = {true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
        ApplyBlend(bs);
        const Color c = m->color();
        gl.Uniform4f(billboard_.uniform("uColor"), c.r, c.g, c.b, c.a);
        gl.ActiveTexture(GL_TEXTURE0);
        // A material without a texture gets the white pixel.
        gl.BindTexture(GL_TEXTURE_2D, gpuTexture(m->mainTexture().get()));
        gl.Uniform1i(billboard_.uniform("uTex"), 0);
        // Asks the shader for a round shape when no texture supplies one; blob shadows rely on
        // this.
        gl.Uniform1i(billboard_.uniform("uRound"), m->mainTexture() ? 0 : 1);
        gl.DrawArrays(GL_TRIANGLES, firstVertex, count);
        firstVertex += count;
        ++gl.drawCalls;
    }
    gl.BindVertexArray(0);
    gl.DepthMask(GL_TRUE);
    gl.Disable(GL_BLEND);
}

// Splits the visible outlines into runs of equal softness and hands each run to
// drawOutlineGroup(). Sorting puts equal values side by side, with the hard ones first: softness
// 0, 2, 0 becomes a group of two at 0 and a group of one at 2.
void SceneRenderer::drawOutlines(const glm::mat4& viewProj, int w, int h, GLuint target) {
    std::vector<Outline*> outlines;
    for (Outline* o : FindObjectsOfType<Outline>())
        if (o->enabled() && o->pixels() > 0.0f) outlines.push_back(o);
    if (outlines.empty()) return;
    // One mask and edge pass per softness: the usual frame, every outline hard, stays one pass.
    std::stable_sort(outlines.begin(), outlines.end(),
                     [](const Outline* a, const Outline* b) { return a->blurPixels() < b->blurPixels(); });
    for (size_t first = 0; first < outlines.size();) {
        size_t last = first + 1;
        while (last < outlines.size() && outlines[last]->blurPixels() == outlines[first]->blurPixels())
            ++last;
        drawOutlineGroup(viewProj, w, h, target,
                         std::vector<Outline*>(outlines.begin() + static_cast<std::ptrdiff_t>(first),
                                               outlines.begin() + static_cast<std::ptrdiff_t>(last)));
        first = last;
    }
}

// Works in two steps. First the outlined parts are drawn flat into mask_, with colour in rgb and
// thickness in alpha; then an edge search reads the mask and paints the outlines into `target`.
// All outlines passed in must share one softness, since it is read from the first alone.
void SceneRenderer::drawOutlineGroup(const glm::mat4& viewProj, int w, int h, GLuint target,
                                     const std::vector<Outline*>& outlines) {
    const float blur = std::min(outlines.front()->blurPixels(), 60.0f);
    // Every outlined part, instanced per mesh with its outline's colour and thickness, and the
    // box it covers on screen: the edge search runs only around those boxes.
    for (auto& [mesh, list] : maskGroups_) list.clear();
    std::vector<std::array<float, 4>>& boxes = outlineBoxes_;
    boxes.clear();
    float maxRadius = 0.0f;
    for (Outline* o : outlines) {
        // The cap keeps px / 64 below 1, so the thickness fits the mask's alpha channel.
        const float px = std::min(o->pixels(), 60.0f);
        maxRadius = std::max(maxRadius, px);
        const Color c = o->displayColor();
        // The channel has 8 bits: 3 pixels become 0.047, stored as 12 of 255, which reads back as
        // about 3.01. The lower limit of one step keeps a very thin outline from rounding to 0,
        // the value of an empty pixel.
        const glm::vec4 mask(c.r, c.g, c.b, std::max(px / 64.0f, 1.0f / 255.0f));
        for (Renderer* r : o->targets()) {
            if (!r->enabled() || !r->isActiveAndEnabled()) continue;
            parts_.clear();
            if (auto* mr = dynamic_cast<MeshRenderer*>(r); mr && mr->mesh)
                parts_.push_back({mr->mesh.get(), mr->transform()->localToWorldMatrix(), 0});
            else if (auto* sr = dynamic_cast<SkinnedMeshRenderer*>(r))
                sr->placeParts(parts_);
            for (const auto& p : parts_) {
                // The same bounds, matrices and screen size as in the mesh pass, so the box leads
                // to the same level of detail there and here.
                const ScreenBox box = Project(p.mesh->bounds(), viewProj * p.localToWorld, w, h);
                if (box.outside) continue;
                // The mask matches what the mesh pass drew, stand-ins included.
                maskGroups_[Detail(p.mesh, box)].push_back({p.localToWorld, mask});
                // No bound on screen is known for such a part, so the whole screen is searched.
                if (box.behind)
                    boxes.push_back({0.0f, 0.0f, static_cast<float>(w), static_cast<float>(h)});
                else
                    boxes.push_back({box.x0, box.y0, box.x1, box.y1});
            }
        }
    }
    // Needs no depth buffer, as the mask is drawn without a depth test.
    ensureTarget(mask_, w, h, false);
    // Filtering would blend an outline's colour and thickness with the empty pixels around it.
    gl.BindTexture(GL_TEXTURE_2D, mask_.color);
    // Set every time, since ensureTarget() goes back to linear filtering whenever it rebuilds the
    // target.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl.BindFramebuffer(GL_FRAMEBUFFER, mask_.fbo);
    // Zero alpha marks pixels that belong to no outlined part. The clear also removes the mask of
    // the group before.
    gl.ClearColor(0, 0, 0, 0);
    gl.Clear(GL_COLOR_BUFFER_BIT);
    // Parts hidden behind other meshes enter the mask too, so their outlines show through. Where
    // outlined parts overlap, the one drawn last owns the pixel.
    gl.Disable(GL_DEPTH_TEST);
    gl.Disable(GL_BLEND);
    maskData_.clear();
    // Filled in the same map order as the draw loop below, where `first` counts the instances
    // already passed.
    for (const auto& [mesh, list] : maskGroups_) maskData_.insert(maskData_.end(), list.begin(), list.end());
    if (!maskData_.empty()) {
        outlineMask_.use();
        gl.UniformMatrix4fv(outlineMask_.uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
        gl.BindBuffer(GL_ARRAY_BUFFER, maskVbo_);
        StreamToBoundArrayBuffer(maskData_.data(), maskData_.size() * sizeof(MaskInstance), maskCapacity_);
        size_t first = 0;
        for (const auto& [mesh, list] : maskGroups_) {
            if (list.empty()) continue;
            GpuMesh& g = gpuMesh(*mesh);
            gl.BindVertexArray(g.vao);
            // Bound again for each mesh, because gpuMesh() leaves the matrix buffer bound after an
            // upload and the pointers below would then refer to that one.
            gl.BindBuffer(GL_ARRAY_BUFFER, maskVbo_);
            const size_t base = first * sizeof(MaskInstance);
            for (GLuint i = 0; i < 4; ++i)
                gl.VertexAttribPointer(4 + i, 4, GL_FLOAT, GL_FALSE, sizeof(MaskInstance),
                                       reinterpret_cast<const void*>(base + i * sizeof(glm::vec4)));
            // Slot 8 carries the colour and thickness, once per instance. It is switched off after
            // the draw because the vertex array is shared with drawMeshes(), which supplies
            // nothing for that slot.
            gl.EnableVertexAttribArray(8);
            gl.VertexAttribDivisor(8, 1);
            gl.VertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, sizeof(MaskInstance),
                                   reinterpret_cast<const void*>(base + sizeof(glm::mat4)));
            // Every index in one draw, with no regard to sub-meshes: the mask's colour comes from
            // the outline and not from a material.
            gl.DrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(mesh->indices.size()),
                                     GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(list.size()));
            gl.DisableVertexAttribArray(8);
            ++gl.drawCalls;
            first += list.size();
        }
        gl.BindVertexArray(0);
    }
    gl.BindFramebuffer(GL_FRAMEBUFFER, target);
    // Whole pixels around each box, as far out as the thickest outline reaches.
    std::vector<std::array<int, 4>>& rects = outlineRects_;
    rects.clear();
    // The extra 2 pixels make up for cutting off fractions. A box from 100.4 to 150.2 with a
    // radius of 3 gives 95 to 155, the end being exclusive. Clamping turns a box that lies off
    // screen into an empty rectangle, which is dropped.
    for (const auto& bx : boxes) {
        const int sx = std::max(0, static_cast<int>(bx[0] - maxRadius - 2)),
                  sy = std::max(0, static_cast<int>(bx[1] - maxRadius - 2));
        const int ex = std::min(w, static_cast<int>(bx[2] + maxRadius + 2)),
                  ey = std::min(h, static_cast<int>(bx[3] + maxRadius + 2));
        if (ex > sx && ey > sy) rects.push_back({sx, sy, ex, ey});
    }
    if (rects.empty()) return;
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindTexture(GL_TEXTURE_2D, mask_.color);
    if (blur <= 0.0f) {
        // The boxes' union in 8-pixel tiles, one quad per run of tiles in a row: overlapping
        // boxes (a character's parts overlap a lot) would run the search twice on shared pixels.
        constexpr int kTile = 8;
        // Rounded up, so a partial tile at the right or top edge counts: 1001 pixels need 126
        // tiles.
        const int tw = (w + kTile - 1) / kTile, th = (h + kTile - 1) / kTile;
        tiles_.assign(static_cast<size_t>(tw) * static_cast<size_t>(th), 0);
        // Ends are exclusive, hence the - 1: pixels 95 to 155 cover tiles 11 to 19, nine in all.
        // Marking a tile twice changes nothing, which is how overlaps vanish.
        for (const auto& rc : rects)
            for (int ty = rc[1] / kTile; ty <= (rc[3] - 1) / kTile; ++ty)
                std::fill_n(tiles_.begin() + ty * tw + rc[0] / kTile, (rc[2] - 1) / kTile - rc[0] / kTile + 1,
                            1);
        // Chosen by the thickest outline in the group, so the search reaches far enough for the
        // others as well.
        GlProgram& p = hardEdgeProgram(maxRadius);
        p.use();
        gl.Uniform1i(p.uniform("uTex"), 0);
        gl.Uniform1f(p.uniform("uMaxRadius"), maxRadius);
        gl.Uniform1f(p.uniform("uBlur"), 0.0f);
        rectVerts_.clear();
        // Pixels to clip space: on a screen 800 wide, tile 25 starts at pixel 200, and 200 * 2 /
        // 800 - 1 = -0.5.
        const float sx = 2.0f / static_cast<float>(w), sy = 2.0f / static_cast<float>(h);
        for (int ty = 0; ty < th; ++ty)
            for (int tx = 0; tx < tw;) {
                if (!tiles_[static_cast<size_t>(ty * tw + tx)]) {
                    ++tx;
                    continue;
                }
                // Extends over all marked tiles to the right, so a run becomes a single quad; `tx`
                // then goes on from its end.
                int end = tx;
                while (end < tw && tiles_[static_cast<size_t>(ty * tw + end)]) ++end;
                const float x0 = static_cast<float>(tx * kTile) * sx - 1.0f;
                // The last tile may stick out past the screen, so the quad is cut at the real
                // width.
                const float x1 = static_cast<float>(std::min(end * kTile, w)) * sx - 1.0f;
                const float y0 = static_cast<float>(ty * kTile) * sy - 1.0f;
                const float y1 = static_cast<float>(std::min((ty + 1) * kTile, h)) * sy - 1.0f;
                rectVerts_.insert(rectVerts_.end(), {x0, y0, x1, y0, x1, y1, x0, y0, x1, y1, x0, y1});
                tx = end;
            }
        gl.BindVertexArray(rectVao_);
        gl.BindBuffer(GL_ARRAY_BUFFER, rectVbo_);
        gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(rectVerts_.size() * sizeof(float)),
                      rectVerts_.data(), GL_STREAM_DRAW);
        // Two floats a vertex, so half the float count. Blending and the depth test are still off
        // from the mask pass, so the edges go straight over the scene.
        gl.DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(rectVerts_.size() / 2));
        ++gl.drawCalls;
        gl.BindVertexArray(0);
        return;
    }
    // A soft edge blends, so overlapping boxes are merged until none overlap: no pixel is
    // blended twice.
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < rects.size() && !merged; ++i)
            for (size_t j = i + 1; j < rects.size(); ++j) {
                auto& a = rects[i];
                const auto& c = rects[j];
                // Rectangles that only share a border do not overlap, as their ends are exclusive.
                if (a[0] >= c[2] || c[0] >= a[2] || a[1] >= c[3] || c[1] >= a[3]) continue;
                // Grows the first to enclose both: 0,0,10,10 and 5,5,20,12 become 0,0,20,12.
                a = {std::min(a[0], c[0]), std::min(a[1], c[1]), std::max(a[2], c[2]), std::max(a[3], c[3])};
                rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
                merged = true;
                break;
            }
    }
    // The full-screen triangle is cut down to each rectangle by the scissor, so the costly search
    // runs only there.
    gl.Enable(GL_SCISSOR_TEST);
    outlineEdge_.use();
    gl.Uniform1i(outlineEdge_.uniform("uTex"), 0);
    gl.Uniform1f(outlineEdge_.uniform("uMaxRadius"), maxRadius);
    gl.Uniform1f(outlineEdge_.uniform("uBlur"), blur);
    gl.Enable(GL_BLEND);
    gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    for (const auto& rc : rects) {
        // GL takes an origin at the bottom left plus a width and height, while the rectangles hold
        // start and end from the same corner.
        gl.Scissor(rc[0], rc[1], rc[2] - rc[0], rc[3] - rc[1]);
        fullScreen(outlineEdge_);
    }
    // Both must be off again: the next group's mask would otherwise be blended, and its clear cut
    // down to the last rectangle.
    gl.Disable(GL_BLEND);
    gl.Disable(GL_SCISSOR_TEST);
}

// Finds or builds the edge search specialised for a radius. Ring and direction counts are compiled
// in as constants, so radii that need the same counts share a program.
GlProgram& SceneRenderer::hardEdgeProgram(float maxRadius) {
    // The same ring and direction counts as the shader's own loop would take.
    const int rings = std::clamp(static_cast<int>(std::ceil(maxRadius)), 1, 8);
    const int dirs = maxRadius <= 4.0f ? 8 : 16;
    // Above 8 the ring count no longer equals the radius, so a radius of 10 does not count as
    // whole.
    const bool whole = maxRadius == static_cast<float>(rings);
    // One number per variant: dirs * 2 + 1 is at most 33, below 64, so no two mix. A radius of 3
    // gives 3 * 64 + 8 * 2 + 1 = 209, and 2.5 gives 208.
    auto& slot = hardEdges_[rings * 64 + dirs * 2 + (whole ? 1 : 0)];
    // A slot is filled even when its build fails, so the error is logged once and not again in
    // every frame.
    if (!slot) {
        slot = std::make_unique<GlProgram>();
        std::string defines =
            "#define RINGS " + std::to_string(rings) + "\n#define DIRS " + std::to_string(dirs) + "\n";
        if (whole) defines += "#define WHOLE_PIXELS\n";
        // init() built one variant of these files, so a later one fails only with a broken context.
        if (std::string e = slot->buildFromFiles("outline", "screen_rect.vert", "outline_edge.frag", defines);
            !e.empty())
            Log::Error(e);
    }
    return *slot;
}

// Chains the enabled filters, each reading what the one before wrote, and returns the texture
// holding the last result, or `source` when none is on. The order is fixed: radial blur, rainbow,
// comic.
GLuint SceneRenderer::applyFilters(GLuint source, int w, int h, float time) {
    Camera* cam = Camera::main();
    if (!cam) return source;
    GameObject* go = cam->gameObject();
    auto* blur = go->GetComponent<FastRadialBlurFilter>();
    auto* rainbow = go->GetComponent<RainbowVisionFilter>();
    auto* comic = go->GetComponent<ComicFlashFilter>();
    GLuint current = source;
    bool usePing = true;
    auto pass = [&](GlProgram& p, auto&& setUniforms) {
        // Two targets taken in turn, so a pass does not read the texture it draws into. With all
        // three on, blur writes ping_, rainbow reads it and writes pong_, and comic reads that and
        // writes ping_ again.
        Target& t = usePing ? ping_ : pong_;
        usePing = !usePing;
        // Ahead of the texture binding below, because creating the target binds a texture of its
        // own.
        ensureTarget(t, w, h, false);
        gl.BindFramebuffer(GL_FRAMEBUFFER, t.fbo);
        gl.Viewport(0, 0, w, h);
        p.use();
        gl.ActiveTexture(GL_TEXTURE0);
        gl.BindTexture(GL_TEXTURE_2D, current);
        gl.Uniform1i(p.uniform("uTex"), 0);
        // Runs after use(), since uniform calls go to the program in use.
        setUniforms(p);
        fullScreen(p);
        current = t.color;
    };
    if (blur && blur->enabled())
        pass(radialBlur_, [&](GlProgram& p) {
            gl.Uniform1f(p.uniform("uIntensity"), std::clamp(blur->intensity, 0.0f, 1.0f));
            gl.Uniform2f(p.uniform("uCenter"), blur->center.x, blur->center.y);
        });
    if (rainbow && rainbow->enabled())
        pass(rainbow_, [&](GlProgram& p) {
            gl.Uniform1f(p.uniform("uTime"), time);
            gl.Uniform1f(p.uniform("uSpeed"), rainbow->speed);
            gl.Uniform1f(p.uniform("uColors"), rainbow->colors);
            gl.Uniform1f(p.uniform("uVision"), rainbow->vision);
        });
    if (comic && comic->enabled())
        pass(comic_, [&](GlProgram& p) {
            gl.Uniform1f(p.uniform("uSize"), comic->size);
            // Width over height, which lets the shader keep shapes undistorted on a screen that is
            // not square.
            gl.Uniform1f(p.uniform("uAspect"), static_cast<float>(w) / static_cast<float>(h));
            gl.Uniform4f(p.uniform("uColor"), comic->color.r, comic->color.g, comic->color.b, comic->color.a);
        });
    return current;
}

}  // namespace engine
