// `sniper`: the game. The command line is described in engine/platform/AppOptions.cpp (--help).

#include "app/demo/DemoBehaviours.h"
#include "engine/core/World.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/GestureSystem.h"
#include "engine/platform/Application.h"
#include "engine/platform/services/Services.h"
#include "engine/render/Camera.h"
#include "engine/render/InstallRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/sdk/InstallSdk.h"
#include "engine/ui/InstallUi.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/WorldFollower.h"
#include "game/GameTypes.h"
#include "game/data/RemoteConfig.h"
#include "game/stage/ScriptedShot.h"

#include <cstdio>
#include <exception>
#include <optional>

namespace {

// The UI and the renderer know nothing of each other; the game joins them here.
void ConnectUiToRenderer() {
    engine::RenderSystem::setUiSource([] { return engine::ui::UiSystem::instance().FrameDrawList(); });
    // Camera math needs no GL, so followers track their points headless too.
    engine::ui::WorldFollower::projection() = [](engine::Vector3 world) -> std::optional<engine::Vector3> {
        const engine::Camera* camera = engine::Camera::main();
        if (!camera) return std::nullopt;
        const engine::Vector3 screen = camera->WorldToScreenPoint(world);
        if (screen.z <= 0.0f) return std::nullopt;  // behind the camera
        return screen;
    };
}

// --config-url replaces the configured address of the remote configuration for the run.
void UseConfigUrlFlag() {
    engine::Application::addRunHook({[](const engine::AppOptions& o) {
                                         if (!o.configUrl.empty()) RemoteConfig::Instance().SetConfigUrl(o.configUrl);
                                     },
                                     {}});
}

}  // namespace

int main(int argc, char** argv) {
    try {
        RegisterGameTypes();
        engine::RegisterInputTypes();
        engine::ui::InstallUi();
        engine::InstallAudio();
        engine::InstallServices();
        engine::sdk::InstallSdk();
        engine::InstallRenderer();
        ConnectUiToRenderer();
        demo::RegisterDemoTypes();
        UseConfigUrlFlag();
        ScriptedShot::Install();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sniper: start-up failed: %s\n", e.what());
        return 1;
    }
    const int code = engine::Application::main(argc, argv);
    // Frees what the last frame left (objects, routines waiting, tweens) before the statics go.
    try {
        engine::World::instance().reset();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sniper: unloading at exit failed: %s\n", e.what());
    }
    return code;
}
