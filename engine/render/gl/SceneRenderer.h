#pragma once
// Draws the loaded scenes through the main camera with GL: opaque meshes instanced per
// (mesh, material, sub-mesh), the sky behind them, transparent meshes, blob shadows and
// particles batched per material, outlines, then the enabled image filters. Meshes outside the
// view are skipped, and small round primitives drawn with their coarse stand-ins. Without a filter or
// a lowered resolution the frame is drawn straight into the window.
// Needs a current GL context; nothing here runs headless.
//
// Index: GPU caches · frame passes (scene, outlines, filters, present) · helpers.

#include "engine/render/gl/GlProgram.h"
#include "engine/render/SkinnedMeshRenderer.h"

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <tuple>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Camera;
class Outline;
class Mesh;
class Material;
class Texture;

class SceneRenderer {
public:
    struct Stats {
        int drawCalls = 0;
        int instances = 0;
        int particles = 0;
    };

    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Builds the programs; empty on success, otherwise why the renderer cannot run.
    std::string init();
    // Frees every GL object (the context must still be current).
    void shutdown();
    // One frame of `width` x `height` pixels (the rendering resolution); `time` drives filters.
    // When the window is `outWidth` x `outHeight` and that differs, the frame goes to a target
    // of its own that present() scales up; otherwise it ends in the window's framebuffer.
    void render(int width, int height, float time, int outWidth = 0, int outHeight = 0);
    // The framebuffer the frame ended in, for what is drawn over it (the UI).
    GLuint frameBuffer() const { return frameFbo_; }
    // Puts a lowered-resolution frame onto the window; nothing to do otherwise.
    void present(int outWidth, int outHeight);
    const Stats& stats() const { return stats_; }

    // Uploads now what `material` needs (its main texture), so the first frame using it does not stall.
    void warmUp(const Material& material);

private:
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        uint64_t version = 0;
    };
    struct Target {
        GLuint fbo = 0, color = 0, depth = 0;
        int w = 0, h = 0;
    };
    struct Batch;
    struct MaskInstance {
        glm::mat4 localToWorld;
        glm::vec4 mask;  // the outline's colour, and its thickness over 64 pixels in alpha
    };

    GpuMesh& gpuMesh(const Mesh& mesh);
    GLuint gpuTexture(const Texture* texture);
    void ensureTarget(Target& t, int w, int h, bool withDepth);
    void freeTarget(Target& t);

    void drawSky(const Camera& cam, const glm::mat4& viewProj);
    // Opaque batches, then `beforeTransparent`, then the transparent ones.
    void drawMeshes(const Camera& cam, const glm::mat4& viewProj,
                    const std::function<void()>& beforeTransparent);
    void drawBillboards(const Camera& cam, const glm::mat4& viewProj);
    void drawOutlines(const glm::mat4& viewProj, int w, int h, GLuint target);
    // Outlines of one softness (blurPixels) through one mask.
    void drawOutlineGroup(const glm::mat4& viewProj, int w, int h, GLuint target,
                          const std::vector<Outline*>& outlines);
    bool anyFilterOn(const Camera& cam) const;
    GLuint applyFilters(GLuint source, int w, int h, float time);
    void fullScreen(GlProgram& program);
    void copyTo(GLuint fbo, GLuint texture, int w, int h);
    void setMaterialUniforms(GlProgram& p, const Material& m);

    // The lit program's variants, indexed by these bits.
    static constexpr int kLitTextured = 1, kLitFog = 2;
    GlProgram lit_[4];
    bool litReady_ = false;  // every variant built; otherwise meshes are drawn flat, in magenta
    GlProgram flat_, sky_, billboard_, copy_, radialBlur_, rainbow_, comic_, outlineMask_, outlineEdge_;
    // The hard-edge search with its loop bounds fixed, one program per ring and direction count,
    // built when first needed.
    GlProgram& hardEdgeProgram(float maxRadius);
    std::map<int, std::unique_ptr<GlProgram>> hardEdges_;
    GLuint emptyVao_ = 0, instanceVbo_ = 0, dynVao_ = 0, dynVbo_ = 0, white_ = 0;
    GLuint maskVbo_ = 0, rectVao_ = 0, rectVbo_ = 0;
    size_t instanceCapacity_ = 0, dynCapacity_ = 0, maskCapacity_ = 0;
    int viewW_ = 0, viewH_ = 0;
    Target scene_, ping_, pong_, mask_;
    std::unordered_map<uint64_t, GpuMesh> meshes_;
    // Kept until shutdown: meshes and textures are shared assets that live for the run.
    std::unordered_map<uint64_t, GLuint> textures_;
    std::vector<Batch> batches_;
    std::map<std::tuple<const Mesh*, const Material*, uint32_t>, std::vector<glm::mat4>> groups_;
    std::map<const Material*, std::vector<float>> billboardVerts_;
    std::vector<SkinnedMeshRenderer::PlacedPart> parts_;
    std::vector<glm::mat4> instanceData_;
    // The outline pass's lists, kept across frames like the groups.
    std::map<const Mesh*, std::vector<MaskInstance>> maskGroups_;
    std::vector<MaskInstance> maskData_;
    std::vector<std::array<float, 4>> outlineBoxes_;
    std::vector<std::array<int, 4>> outlineRects_;
    std::vector<float> rectVerts_;
    std::vector<uint8_t> tiles_;
    std::vector<float> dynData_;
    Stats stats_;
    GLuint frameFbo_ = 0;
    bool scaled_ = false;
    bool ready_ = false;
};

}  // namespace engine
