/*
 * Owns the SDL window and its GL context, and connects them to the renderer, the input feed and
 * the display settings. init() must succeed before frames run; each frame then goes through
 * beginFrame() for the time step, pollEvents() for input and endFrame() to swap and pace. Two
 * sizes are tracked, window points for mouse input and drawable pixels for output, while input
 * positions are reported in Screen pixels. A failed init() leaves its reason in error_ and
 * whatever it had created to shutdown(), which the destructor also runs.
 */
#include "engine/render/gl/SdlWindowBackend.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Screen.h"
#include "engine/platform/AppVisibility.h"
#include "engine/platform/GamepadEvents.h"
#include "engine/platform/services/DisplaySettings.h"
#include "engine/render/gl/GlApi.h"
#include "engine/render/gl/Screenshot.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace engine {

namespace {
// Set as the last part of a successful init() and cleared by shutdown(), so current() is null
// while no backend is running.
SdlWindowBackend* g_current = nullptr;

// A variable that is set but empty counts as no display.
bool HasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

void* GetProc(const char* name) { return SDL_GL_GetProcAddress(name); }
}  // namespace

SdlWindowBackend::SdlWindowBackend() = default;
SdlWindowBackend::~SdlWindowBackend() { shutdown(); }

SdlWindowBackend* SdlWindowBackend::current() { return g_current; }
bool SdlWindowBackend::gles() const { return gl.es; }

bool SdlWindowBackend::init(const AppOptions& options) {
    // No display: SDL's offscreen driver renders through EGL without one.
    if (!HasDisplay() && !std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error_ = std::string("cannot start SDL video: ") + SDL_GetError() +
                 "; run with --headless, or under xvfb-run -a";
        return false;
    }
    // Recorded at once, so shutdown() balances SDL_InitSubSystem even when a later step of init()
    // fails.
    sdlStarted_ = true;
    const int w = options.window ? options.window->first : 540;
    const int h = options.window ? options.window->second : 960;
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;

    struct Attempt {
        int profile, major, minor;
        bool es;
    };
    // Tried in order: GLES 3.0 first, desktop core 3.3 only if that gives no window or no context.
    const Attempt attempts[] = {{SDL_GL_CONTEXT_PROFILE_ES, 3, 0, true},
                                {SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, false}};
    std::string why;
    for (const Attempt& a : attempts) {
        // SDL reads these attributes when it creates the window and the context, so they are set
        // before both, and each attempt starts from a fresh window.
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, a.profile);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, a.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, a.minor);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);  // the UI's image masks
        window_ = SDL_CreateWindow("Sniper", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
        if (!window_) {
            why = SDL_GetError();
            continue;
        }
        context_ = SDL_GL_CreateContext(window_);
        if (context_) {
            gl.es = a.es;
            break;
        }
        why = SDL_GetError();
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    if (!context_) {
        error_ = "no GL context (" + why + "); run with --headless, or under xvfb-run -a";
        return false;
    }
    // The swap interval and the function loading below both work on the current context, so this
    // comes first.
    SDL_GL_MakeCurrent(window_, context_);
    applySwapInterval();
    std::string missing;
    if (!gl.load(&GetProc, missing)) {
        error_ = "the GL context lacks " + missing + "; run with --headless, or under xvfb-run -a";
        return false;
    }
    Log::MessageF("GL: {} ({})", reinterpret_cast<const char*>(gl.GetString(GL_VERSION)),
                  reinterpret_cast<const char*>(gl.GetString(GL_RENDERER)));
    if (std::string e = render_.init(); !e.empty()) {
        error_ = "renderer: " + e;
        return false;
    }
    // From here on screenshot() may read pixels and shutdown() must release the renderer.
    renderReady_ = true;
    // Must run before reportNativeSize(), which falls back on the drawable size found here.
    updateSize();
    reportNativeSize();
    World::instance().addSystem(&render_);
    g_current = this;
    // Starts the clock, so the first beginFrame() measures from the end of init() and not from
    // zero.
    lastCounter_ = SDL_GetPerformanceCounter();
    return true;
}

void SdlWindowBackend::updateSize() {
    SDL_GetWindowSize(window_, &winW_, &winH_);
    SDL_GL_GetDrawableSize(window_, &drawW_, &drawH_);
    if (drawW_ < 1 || drawH_ < 1) {
        drawW_ = winW_;
        drawH_ = winH_;
    }
    // A resolution the game set stays; the window's own size follows the window.
    if (DisplaySettings::resolutionVersion() == 0) Screen::setSize(drawW_, drawH_);
    render_.setOutputSize(drawW_, drawH_);
}

void SdlWindowBackend::reportNativeSize() {
    // The off-screen driver's desktop is a made-up landscape mode; there the window is the
    // screen, as a phone's panel is.
    const char* driver = SDL_GetCurrentVideoDriver();
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (driver && std::string(driver) != "offscreen" && display >= 0 &&
        SDL_GetDesktopDisplayMode(display, &mode) == 0 && mode.w > 0 && mode.h > 0)
        DisplaySettings::setNativeSize(mode.w, mode.h);
    else
        DisplaySettings::setNativeSize(drawW_, drawH_);
}

// With a 540 x 960 window and a 270 x 480 Screen both scales are 0.5, so a click at (100, 200)
// becomes (50, 480 - 100) = (50, 380).
Vector2 SdlWindowBackend::toPixels(int x, int y) const {
    // Window points to Screen pixels (the rendering resolution, which a lowered resolution
    // makes smaller than the drawable), flipped so y grows upwards.
    const float sw = static_cast<float>(Screen::width()), sh = static_cast<float>(Screen::height());
    const float sx = winW_ > 0 ? sw / static_cast<float>(winW_) : 1.0f;
    const float sy = winH_ > 0 ? sh / static_cast<float>(winH_) : 1.0f;
    return {static_cast<float>(x) * sx, sh - static_cast<float>(y) * sy};
}

// Maps SDL's finger id to a small stable index. Only a finger-down allocates; a move or lift of an
// unknown finger gets -1, and the caller drops it.
int SdlWindowBackend::fingerIndex(int64_t sdlFinger, bool allocate) {
    auto it = fingers_.find(sdlFinger);
    if (it != fingers_.end()) return it->second;
    if (!allocate) return -1;
    // The smallest free index, so fingers number 0, 1, 2 like touches on a phone.
    int index = 0;
    // With indices 0 and 2 held, 0 is found taken, the loop steps to 1, finds it free and breaks
    // before the increment, so the new finger gets 1.
    for (bool taken = true; taken; ++index) {
        taken = false;
        for (const auto& [id, i] : fingers_) taken = taken || i == index;
        if (!taken) break;
    }
    fingers_[sdlFinger] = index;
    return index;
}

// Drains the whole queue even after a quit event, so input that arrived with it still reaches the
// feed; the false result only tells the caller to stop.
bool SdlWindowBackend::pollEvents(InputFeed& feed) {
    SDL_Event e;
    bool running = true;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: running = false; break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                    e.window.event == SDL_WINDOWEVENT_RESIZED)
                    updateSize();
                // What a phone reports as the app going to the background and coming back.
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_HIDDEN)
                    AppVisibility::SetVisible(false);
                else if (e.window.event == SDL_WINDOWEVENT_RESTORED ||
                         e.window.event == SDL_WINDOWEVENT_SHOWN)
                    AppVisibility::SetVisible(true);
                break;
            case SDL_MOUSEMOTION:
                // SDL also reports touches as mouse events under this id. They are skipped here
                // and for buttons, since the finger events already deliver the same touch.
                if (e.motion.which != SDL_TOUCH_MOUSEID) feed.mouseMove(toPixels(e.motion.x, e.motion.y));
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (e.button.which == SDL_TOUCH_MOUSEID) break;
                // Left is 0, right is 1, and every other button, middle included, is reported as
                // 2.
                const int button = e.button.button == SDL_BUTTON_LEFT    ? 0
                                   : e.button.button == SDL_BUTTON_RIGHT ? 1
                                                                         : 2;
                feed.mouseButton(button, e.type == SDL_MOUSEBUTTONDOWN, toPixels(e.button.x, e.button.y));
                break;
            }
            case SDL_MOUSEWHEEL: feed.mouseWheel({e.wheel.preciseX, e.wheel.preciseY}); break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // Finger positions are 0..1 of the window, y down.
                const Vector2 p{e.tfinger.x * static_cast<float>(Screen::width()),
                                (1.0f - e.tfinger.y) * static_cast<float>(Screen::height())};
                const int id = fingerIndex(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
                if (id < 0) break;
                if (e.type == SDL_FINGERDOWN)
                    feed.fingerDown(id, p);
                else if (e.type == SDL_FINGERMOTION)
                    feed.fingerMove(id, p);
                else {
                    feed.fingerUp(id, p);
                    // Forgetting the finger frees its index for the next touch; this comes after
                    // fingerUp, which still needs it.
                    fingers_.erase(e.tfinger.fingerId);
                }
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                // Auto-repeat is dropped, so a held key gives the feed one press and one release.
                if (e.key.repeat) break;
                std::string name = SDL_GetKeyName(e.key.keysym.sym);
                // Key names go to the feed in lower case, so SDL's "Space" arrives as "space". The
                // unsigned char parameter matters, as tolower is undefined for negative values.
                std::transform(name.begin(), name.end(), name.begin(),
                               [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
                if (!name.empty()) feed.key(name, e.type == SDL_KEYDOWN);
                break;
            }
            default: GamepadEvents::Handle(e, feed); break;
        }
    }
    return running;
}

// Any positive count becomes a swap interval of 1, so 2 does not halve the rate here. vsync_ keeps
// the requested count even if the driver refuses it; otherwise beginFrame() would see a difference
// and retry, and log, every frame.
void SdlWindowBackend::applySwapInterval() {
    vsync_ = DisplaySettings::vSyncCount();
    if (SDL_GL_SetSwapInterval(vsync_ > 0 ? 1 : 0) != 0 && vsync_ > 0)
        Log::Message(std::string("no vsync: ") + SDL_GetError());
}

// Returns the seconds since the previous call, held between 0.001 and 0.1: a two-second stall is
// reported as 0.1, and a very fast frame never yields zero. lastCounter_ keeps the true time, so
// the excess is dropped and not carried into the next frame.
double SdlWindowBackend::beginFrame() {
    if (DisplaySettings::vSyncCount() != vsync_) applySwapInterval();
    const uint64_t now = SDL_GetPerformanceCounter();
    double dt = static_cast<double>(now - lastCounter_) / static_cast<double>(SDL_GetPerformanceFrequency());
    lastCounter_ = now;
    // A stall (a drag of the window, a breakpoint) must not become one giant step.
    return std::clamp(dt, 1.0 / 1000.0, 0.1);
}

// The time spent is counted from beginFrame()'s counter and taken after the swap, so any blocking
// in the swap is already included and is not slept again.
void SdlWindowBackend::endFrame() {
    if (window_) SDL_GL_SwapWindow(window_);
    // Without vsync, a target frame rate is kept by sleeping off the rest of the frame.
    const double spent = static_cast<double>(SDL_GetPerformanceCounter() - lastCounter_) /
                         static_cast<double>(SDL_GetPerformanceFrequency());
    const double wait = DisplaySettings::SecondsToWait(spent);
    // The cast cuts to whole milliseconds, so a wait of 0.0095 s sleeps for 9 ms.
    if (wait > 0.0) SDL_Delay(static_cast<Uint32>(wait * 1000.0));
}

// Captures at the drawable size, not Screen's, because the pixels come from the window's own
// framebuffer. Call it before endFrame() swaps the buffers.
std::optional<std::string> SdlWindowBackend::screenshot(const std::string& file) const {
    if (!renderReady_) return "no GL context";
    return Screenshot::Capture(file, drawW_, drawH_);
}

// Tears down in reverse order of init(). The renderer goes first, while its context and the loaded
// GL functions still exist, then the context, the window and SDL's video subsystem. Each handle or
// flag is cleared once released, so a second call, such as the destructor's after an explicit
// shutdown, does not release them again.
void SdlWindowBackend::shutdown() {
    World::instance().removeSystem(&render_);
    if (g_current == this) g_current = nullptr;
    GamepadEvents::CloseAll();
    if (renderReady_) render_.shutdown();
    renderReady_ = false;
    if (context_) SDL_GL_DeleteContext(context_);
    context_ = nullptr;
    gl = GlApi{};
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (sdlStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    sdlStarted_ = false;
}

}  // namespace engine
