#include "game/controls/ControlsTypes.h"

#include "engine/scene/Reflect.h"
#include "game/controls/GameController.h"

using namespace engine;

void RegisterControlsTypes() {
    Reflect<GameController, Behaviour>("GameController")
        .field("fovRange", &GameController::fovRange)
        .field("targetProgress", &GameController::targetProgress)
        .field("isStopped", &GameController::isStopped)
        .field("minigunMode", &GameController::minigunMode);
    Reflect<GameControlViewImpl, Behaviour>("GameControlViewImpl").field("IsStopped", &GameControlViewImpl::IsStopped);
    Reflect<GameControlZoom, Behaviour>("GameControlZoom").field("IsStopped", &GameControlZoom::IsStopped);
    Reflect<GameAiming, Behaviour>("GameAiming").field("aimingAngle", &GameAiming::aimingAngle);
}
