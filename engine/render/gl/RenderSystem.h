#pragma once
// The frame's render phase: draws the scene and then the UI's draw list. Exists only while a GL
// context does (the window backend adds it to the World and removes it), so headless runs make
// no GL call at all.

#include "engine/core/World.h"
#include "engine/render/gl/SceneRenderer.h"
#include "engine/render/gl/UiPass.h"
#include "engine/ui/DrawList.h"

#include <functional>
#include <string>

namespace engine {

class RenderSystem final : public FrameSystem {
public:
    // Where the UI's triangles come from each frame (set by the UI module; may give null).
    using UiSource = std::function<const ui::DrawList*()>;
    static void setUiSource(UiSource source);
    // Uploads what `material` draws with now, so its first frame does not stall; does nothing
    // without a GL context (headless).
    static void WarmUp(const Material& material);

    // Builds the GL side; empty on success, otherwise why not.
    std::string init();
    void shutdown();
    void onRender() override;
    // The window's size in pixels; a smaller Screen size renders below it and is scaled up.
    // 0 x 0: the same as Screen.
    void setOutputSize(int width, int height);

    // Draws one frame now (tests and benchmarks call this without running the whole World frame).
    void renderNow();
    const SceneRenderer::Stats& stats() const { return scene_.stats(); }
    SceneRenderer& scene() { return scene_; }

private:
    SceneRenderer scene_;
    UiPass ui_;
    int outW_ = 0, outH_ = 0;
    bool ready_ = false;
};

}  // namespace engine
