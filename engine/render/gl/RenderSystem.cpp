/*
 * Runs the frame's drawing in order: the scene, then the UI's triangles into the same frame
 * buffer, then the copy that scales a smaller picture up to the window. Nothing is drawn until
 * init() has succeeded or after shutdown(). The UI source is shared by all instances, and material
 * warm-up goes to the instance that initialised last.
 */
#include "engine/render/gl/RenderSystem.h"

#include "engine/core/Time.h"
#include "engine/input/Screen.h"

namespace engine {

namespace {
RenderSystem::UiSource& Source() {
    static RenderSystem::UiSource s;
    return s;
}
RenderSystem* g_ready = nullptr;  // the one with a live GL side
}  // namespace

void RenderSystem::WarmUp(const Material& material) {
    if (g_ready) g_ready->scene_.warmUp(material);
}

void RenderSystem::setUiSource(UiSource source) { Source() = std::move(source); }

std::string RenderSystem::init() {
    if (std::string e = scene_.init(); !e.empty()) return e;
    if (std::string e = ui_.init(); !e.empty()) return e;
    ready_ = true;
    g_ready = this;
    return {};
}

void RenderSystem::shutdown() {
    if (!ready_) return;
    if (g_ready == this) g_ready = nullptr;
    scene_.shutdown();
    ui_.shutdown();
    ready_ = false;
}

void RenderSystem::setOutputSize(int width, int height) {
    outW_ = width;
    outH_ = height;
}

void RenderSystem::renderNow() {
    if (!ready_) return;
    // Screen reports the rendering resolution, which may be below the window's.
    const int w = Screen::width(), h = Screen::height();
    const int ow = outW_ > 0 ? outW_ : w, oh = outH_ > 0 ? outH_ : h;
    scene_.render(w, h, Time::time(), ow, oh);
    if (Source())
        if (const ui::DrawList* list = Source()()) ui_.draw(*list, w, h, scene_.frameBuffer());
    // Comes after the UI, so a lowered resolution scales the scene and the UI together.
    scene_.present(ow, oh);
}

void RenderSystem::onRender() { renderNow(); }

}  // namespace engine
