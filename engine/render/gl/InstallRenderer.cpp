#include "engine/render/gl/InstallRenderer.h"

#include "engine/core/World.h"
#include "engine/input/GestureSystem.h"
#include "engine/platform/Application.h"
#include "engine/render/ScenePicker.h"
#include "engine/render/gl/SdlWindowBackend.h"

namespace engine {

void InstallRenderer() {
    // What a gesture started on in the 3D scene; camera math and physics need no window.
    GestureSystem::setObjectPicker(&PickSceneObject);
    Application::setWindowBackendFactory([] { return std::make_unique<SdlWindowBackend>(); });
    Application::setScreenshotTaker([](const std::string& file) -> std::optional<std::string> {
        SdlWindowBackend* backend = SdlWindowBackend::current();
        if (!backend)
            return "nothing is drawn with --headless; leave it out (without a display the frame is drawn "
                   "off-screen)";
        if (auto why = backend->screenshot(file)) return why;
        // A screenshot run without --frames has done its job once the picture is written.
        if (!Application::options().frames) World::instance().quit();
        return std::nullopt;
    });
}

}  // namespace engine
