/*
 * Draws a frame in two steps, the scene first and the UI list over it, both at the same screen
 * size. Nothing is drawn until init() has succeeded for both renderers, nor after shutdown().
 */
#include "engine/render/RenderSystem.h"

#include "engine/core/Time.h"
#include "engine/input/Screen.h"

namespace engine {

namespace {
RenderSystem::UiSource& Source() {
    static RenderSystem::UiSource s;
    return s;
}
}  // namespace

void RenderSystem::setUiSource(UiSource source) { Source() = std::move(source); }

std::string RenderSystem::init() {
    if (std::string e = scene_.init(); !e.empty()) return e;
    if (std::string e = ui_.init(); !e.empty()) return e;
    ready_ = true;
    return {};
}

void RenderSystem::shutdown() {
    if (!ready_) return;
    scene_.shutdown();
    ui_.shutdown();
    ready_ = false;
}

void RenderSystem::renderNow() {
    if (!ready_) return;
    const int w = Screen::width(), h = Screen::height();
    scene_.render(w, h, Time::time());
    // The UI source may be unset, or may return null; either way the scene alone is drawn.
    if (Source())
        if (const ui::DrawList* list = Source()()) ui_.draw(*list, w, h);
}

void RenderSystem::onRender() { renderNow(); }

}  // namespace engine
