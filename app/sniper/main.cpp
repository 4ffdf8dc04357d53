// `sniper`: the game. The command line is described in engine/platform/AppOptions.cpp (--help).

#include "app/demo/DemoBehaviours.h"
#include "engine/core/World.h"
#include "engine/anim/AnimTypes.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/GestureSystem.h"
#include "engine/platform/Application.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/services/Services.h"
#include "engine/render/Camera.h"
#include "engine/render/InstallRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Registration.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/InstallUi.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/WorldFollower.h"
#include "game/controls/ControlsTypes.h"
#include "game/data/DataTypes.h"
#include "game/data/RemoteConfig.h"
#include "game/presentation/PresentationTypes.h"
#include "game/screens/ScreensTypes.h"
#include "game/services/ServicesTypes.h"
#include "game/stage/ScriptedShot.h"
#include "game/stage/StageTypes.h"
#include "game/world/WorldTypes.h"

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
        engine::RegisterEngineTypes();
        engine::TweenSystem::install();
        engine::RegisterInputTypes();
        engine::ui::InstallUi();
        engine::InstallAudio();
        engine::InstallServices();
        engine::RegisterRenderTypes();
        engine::InstallRenderer();
        ConnectUiToRenderer();
        demo::RegisterDemoTypes();
        engine::RegisterAnimTypes();
        engine::PhysicsWorld::install();
        engine::AnimationSystem::install();
        RegisterDataTypes();
        UseConfigUrlFlag();
        RegisterWorldTypes();
        RegisterStageTypes();
        RegisterControlsTypes();
        RegisterPresentationTypes();
        RegisterScreensTypes();
        RegisterServicesTypes();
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
