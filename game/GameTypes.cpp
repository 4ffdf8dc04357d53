#include "game/GameTypes.h"

#include "engine/anim/AnimTypes.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Registration.h"
#include "engine/tween/TweenSystem.h"
#include "game/controls/ControlsTypes.h"
#include "game/data/DataTypes.h"
#include "game/presentation/PresentationTypes.h"
#include "game/screens/ScreensTypes.h"
#include "game/services/ServicesTypes.h"
#include "game/stage/StageTypes.h"
#include "game/world/WorldTypes.h"

void RegisterGameTypes() {
    static const bool done = [] {
        engine::RegisterEngineTypes();
        engine::TweenSystem::install();
        engine::RegisterRenderTypes();
        engine::RegisterAnimTypes();
        engine::PhysicsWorld::install();
        engine::AnimationSystem::install();
        RegisterDataTypes();
        RegisterWorldTypes();
        RegisterStageTypes();
        RegisterControlsTypes();
        RegisterPresentationTypes();
        RegisterScreensTypes();
        RegisterServicesTypes();
        return true;
    }();
    (void)done;
}
