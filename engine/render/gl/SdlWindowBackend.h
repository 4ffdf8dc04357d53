#pragma once
// The window backend: an SDL2 window with a GL ES 3.0 context (desktop GL 3.3 core when ES is
// not offered), vsync, device events for the InputFeed, and the render system in the World.
// Without a display it renders off-screen through SDL's offscreen driver (EGL), so screenshots
// work on a server. Portrait 540 x 960 unless --window WxH; resizable and high-DPI aware
// (Screen gets the drawable size in pixels unless the game set a resolution, which is then
// drawn and scaled up). Vsync and the target frame rate follow DisplaySettings.

#include "engine/platform/PlatformBackend.h"
#include "engine/render/gl/RenderSystem.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

struct SDL_Window;

namespace engine {

class SdlWindowBackend final : public PlatformBackend {
public:
    SdlWindowBackend();
    ~SdlWindowBackend() override;

    bool init(const AppOptions& options) override;
    bool pollEvents(InputFeed& feed) override;
    double beginFrame() override;
    void endFrame() override;
    void shutdown() override;
    std::string error() const override { return error_; }

    // The backend that is running now (screenshots read its frame); null when none.
    static SdlWindowBackend* current();
    // PNG of the frame just drawn, before it is shown.
    std::optional<std::string> screenshot(const std::string& file) const;
    RenderSystem& renderSystem() { return render_; }
    bool gles() const;
    int width() const { return drawW_; }
    int height() const { return drawH_; }

private:
    void updateSize();
    // Tells DisplaySettings the desktop display size (the window's size off-screen).
    void reportNativeSize();
    void applySwapInterval();
    Vector2 toPixels(int x, int y) const;
    int fingerIndex(int64_t sdlFinger, bool allocate);

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool sdlStarted_ = false;
    RenderSystem render_;
    bool renderReady_ = false;
    std::string error_;
    int winW_ = 0, winH_ = 0, drawW_ = 0, drawH_ = 0;
    uint64_t lastCounter_ = 0;
    int vsync_ = -1;
    std::map<int64_t, int> fingers_;
};

}  // namespace engine
